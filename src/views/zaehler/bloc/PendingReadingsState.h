#pragma once

#include "service/RepositoryFactory.h"
#include "views/zaehler/model/PendingReadingsModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ReadingNavigation;
class LocalStore;
class MessageSink;
class PreferencesStore;
class QueueLedger;
class SavedPostsCubit;
class ZaehlerListModel;

// The queue view "Ausstehende Werte": every queued reading with its state, live while passes
// run, optionally only those of one property; and what the reader can do with a reading the
// service refused: correct it on its reading screen, discard it into the discard log, or send
// it again. Another login's readings are shown as waiting for it: they are its author's to send
// or decide on.
class PendingReadingsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ReadingScreens")
    Q_PROPERTY(PendingReadingsModel* model READ model CONSTANT)
    // A property number: only its readings are listed. Empty: all.
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY filterChanged)
    // Empty, or how many of the listed readings wait for another login.
    Q_PROPERTY(QString otherLoginsText READ otherLoginsText NOTIFY otherLoginsChanged)
public:
    PendingReadingsState(LocalStore& store, QueueLedger& ledger, RepositoryFactory repositories,
                         PreferencesStore& preferences, MessageSink& messages,
                         ReadingNavigation& navigation, SavedPostsCubit* savedPosts,
                         QObject* parent = nullptr);

    PendingReadingsModel* model() const { return m_model; }
    QString filter() const { return m_filter; }
    void setFilter(const QString& lsNr);
    QString emptyText() const;
    QString otherLoginsText() const;

    // A resubmission pass, as the home notice starts it.
    Q_INVOKABLE void submit();
    // "Erneut senden": the refusal is forgotten and a pass starts.
    Q_INVOKABLE void resend(int row);
    // The confirmation text naming meter, date and value.
    Q_INVOKABLE QString discardQuestion(int row) const;
    // "Verwerfen", confirmed: the post moves into the discard log.
    Q_INVOKABLE bool discard(int row);
    // "Korrigieren": opens the property and meter view of the reading (preferences and
    // globals, as the lists do) and answers what the reading screen is opened with:
    // lsProperty, flat, meters, startPosition, date, valueText, entryId, sequence.
    Q_INVOKABLE QVariantMap correction(int row);

signals:
    void filterChanged();
    void otherLoginsChanged();

private:
    void reload();

    LocalStore& m_store;
    QueueLedger& m_ledger;
    RepositoryFactory m_repositories;
    PreferencesStore& m_preferences;
    MessageSink& m_messages;
    ReadingNavigation& m_navigation;
    QPointer<SavedPostsCubit> m_savedPosts;
    PendingReadingsModel* m_model;
    ZaehlerListModel* m_meters;
    QString m_filter;
    int m_otherLogins = 0;
};
