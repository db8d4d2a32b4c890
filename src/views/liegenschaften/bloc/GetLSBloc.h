#pragma once

#include "service/RepositoryFactory.h"
#include "views/liegenschaften/model/LSListModel.h"
#include "views/shared/SearchableList.h"
#include "views/shared/SerialEvents.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>

class MessageSink;
class PreferencesStore;
class ZWUebernahmeCubit;

// The events of the property list; they carry no data.
enum class LSEvents { fetchLS, refreshLS, fetchBoxLS, refreshBoxLS };

// An event with the search text it was sent with.
struct LSEvent
{
    LSEvents kind;
    QString searchLS;
};

// The property-list state machine, also the upload property choice.
// States: LSInitState -> LSLoading -> LSLoaded (list in `model`) | LSListError (`message`).
class GetLSBloc : public SearchableList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ReadingScreens")
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    // The loaded list (LSListModel); it keeps one identity for the bloc's life.
    Q_PROPERTY(LSListModel* model READ listModel CONSTANT)
public:
    enum Kind { LSInitState, LSLoading, LSLoaded, LSListError };
    Q_ENUM(Kind)

    static constexpr const char* noPropertyMessage = "Keine Liegenschaft gefunden";
    static constexpr const char* useSearchMessage = "Bitte verwenden Sie das Suchfeld.";
    static constexpr const char* noDataPointMessage = "Kein Datenpunkt gefunden.";
    static constexpr const char* tooShortSearchMessage =
        "Bitte mindestens drei Zeichen in das Suchfeld eingeben.";

    // zwUebernahme may be null (then opening a property leaves the take-over button alone).
    GetLSBloc(RepositoryFactory repositories, PreferencesStore& preferences, MessageSink& messages,
              ZWUebernahmeCubit* zwUebernahme, QObject* parent = nullptr);

    Kind kind() const { return Kind(state()); }
    LSListModel* listModel() const { return m_model; }
    bool busy() const override { return m_events.busy(); }
    // The last list answer received (none before the first).
    std::shared_ptr<const LSResponse> lastResponse() const { return m_response; }

    void add(LSEvents event);
    Q_INVOKABLE void fetchLS() { add(LSEvents::fetchLS); }
    Q_INVOKABLE void refreshLS() { add(LSEvents::refreshLS); }
    Q_INVOKABLE void fetchBoxLS() { add(LSEvents::fetchBoxLS); }
    Q_INVOKABLE void refreshBoxLS() { add(LSEvents::refreshBoxLS); }

    // The search field on Enter or the search button: with 3 or more characters
    // stores the text under "searchLS" and sends refreshLS (refreshBoxLS when boxChoice); with
    // 1 or 2 the info toast, with 0 nothing. True when the search was sent.
    Q_INVOKABLE bool search(const QString& text, bool boxChoice = false) override;
    // The clear button: stores "" under "searchLS" and sends the refresh event.
    Q_INVOKABLE void clearSearch(bool boxChoice = false) override;
    // Selecting a row: writes "lsNr" and hides the take-over button. Returns the row's property
    // for the flat screen; an invalid row for a row that does not exist.
    Q_INVOKABLE PropertyRow openProperty(int row);

signals:
    void stateChanged(GetLSBloc::Kind kind);

protected:
    SortedRecordModel* records() const override { return m_model; }

private:
    QCoro::Task<> handle(LSEvent event);
    void emitState(Kind kind, const QString& message = {},
                   std::shared_ptr<const LSResponse> list = nullptr);

    RepositoryFactory m_repositories;
    PreferencesStore& m_preferences;
    MessageSink& m_messages;
    QPointer<ZWUebernahmeCubit> m_zwUebernahme;
    LSListModel* m_model;
    std::shared_ptr<const LSResponse> m_response;
    SerialEvents<LSEvent> m_events;
};
