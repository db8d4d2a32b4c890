#pragma once

#include "service/PropertyPreparation.h"
#include "service/RepositoryContext.h"
#include "views/shared/PropertyRow.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>

class LocalStore;
class MessageSink;
class PreferencesStore;

// Makes one property at a time available offline, for the whole run: it goes on when the
// reader changes screens, stops at the next request when cancelled or at logout, and tells at
// the end what could not be loaded. The bar in the shell shows its progress.
class OfflinePreparationState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the application's OfflinePreparation")
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    // "Liegenschaft 1001 · Lindenstraße 12"
    Q_PROPERTY(QString title READ title NOTIFY runningChanged)
    // "Wohnungen 12/50 · Zähler 240/1000"
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    // 0..1 over the requests known so far.
    Q_PROPERTY(double fraction READ fraction NOTIFY progressChanged)
public:
    static constexpr const char* busyMessage =
        "Es wird bereits eine Liegenschaft offline verfügbar gemacht.";
    static constexpr const char* failedMessage =
        "Die Liegenschaft konnte nicht geladen werden. Bitte mit Verbindung erneut versuchen.";
    static constexpr const char* cancelledMessage = "Offline-Vorbereitung abgebrochen.";

    OfflinePreparationState(RepositoryContext context, PreferencesStore& preferences,
                            MessageSink& messages, QObject* parent = nullptr);
    // A run still going stops at its next step and touches nothing of the application then.
    ~OfflinePreparationState() override { cancel(); }

    bool running() const { return m_cancel != nullptr; }
    QString title() const { return m_title; }
    QString progressText() const;
    double fraction() const;

    // Starts preparing the row's property; while another runs, says so and starts nothing.
    Q_INVOKABLE void prepare(const PropertyRow& property);
    Q_INVOKABLE void cancel();
    // "Offline verfügbar · Stand …" for a property prepared before; "" otherwise.
    Q_INVOKABLE QString markOf(const QString& lsNr) const;
    // The session ended: stops without a message.
    void stopAtLogout();
    // The message for a finished run: "" when everything was loaded.
    static QString missingText(const PreparationOutcome& outcome);

signals:
    void runningChanged();
    void progressChanged();
    // A run ended (prepared, cancelled or failed): lists showing marks read them again.
    void finished(const QString& lsNr);

private:
    QCoro::Task<> run(PreparationRequest request, std::shared_ptr<bool> cancelled);
    void report(const PreparationRequest& request, const PreparationOutcome& outcome);

    RepositoryContext m_context;
    PreferencesStore& m_preferences;
    MessageSink& m_messages;
    // Set while a run is under way; true once it is to stop.
    std::shared_ptr<bool> m_cancel;
    bool m_quietStop = false;
    QString m_title;
    PreparationProgress m_progress;
};
