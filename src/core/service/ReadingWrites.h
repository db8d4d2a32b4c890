#pragma once

#include "records/ZaehlerWertResponse.h"
#include "service/ReadingWrite.h"
#include "service/WriteResult.h"
#include "store/StoreValue.h"

#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ListBox;
class ServiceLink;
class SessionClient;

// Writes of readings: to the service, or into the offline queue when they do not arrive; and
// the take-over of a property's readings into billing.
class ReadingWrites
{
public:
    ReadingWrites(ServiceLink& link, SessionClient& session);

    // The write is journalled before the first wait, so a press survives a kill at any later
    // moment.
    QCoro::Task<WriteResult> writeReading(ReadingWrite write);
    // Journals the write without sending it, for a deletion the reader may still undo: killed
    // before it is sent, the next start queues it like any press. Throws StoreError.
    InFlightJournal::Entry hold(const ReadingWrite& write);
    // The reader took the held write back.
    void releaseHold(const InFlightJournal::Entry& entry);
    // The same for the opened meter view, property and login as they are at the call.
    QCoro::Task<bool> saveZW(QString identZaehler, QString datum, double wert);
    QCoro::Task<bool> deleteZW(QString identZaehler, QString datum);
    ReadingWrite currentWrite(const QString& identZaehler, const QString& datum) const;
    // sequence: the save order of the press (a fresh one when absent).
    // Returns the queue entry's id.
    qint64 savePostInOfflineDB(ListBox& queue,
                               const std::shared_ptr<ZaehlerWertResponse>& cachedList,
                               const QString& identZaehler, const QString& datum, double wert,
                               const StoreValue& post, std::optional<qint64> sequence);
    void saveZWUebernahemBoxLS(const QString& lsNr);
    int savedZaehlerWerte();
    // Posts of the property that wait in the queue or are under way.
    struct UnsentReadings
    {
        int total = 0;
        // Of those, refused by the service: they wait for the reader.
        int refused = 0;
        // Of those, another login's (refused or not): they wait for their author's session.
        int otherLogins = 0;
    };
    UnsentReadings unsentReadings(const QString& lsNr);
    // The dates of the meter's readings that wait in the queue, for the view given.
    QSet<QString> queuedDates(const QString& identZaehler, bool isZaehler);
    // Drops the queued and journalled versions of the reading `key` older than `sequence` (all
    // of them without one): the service took a newer value.
    void dropSupersededPosts(const QString& key, std::optional<qint64> sequence);
    QCoro::Task<std::optional<bool>> uebernahmeZaehlerwerte(QString lsNr);

private:
    WriteResult keepForLater(const ReadingWrite& write, const StoreValue& post,
                             std::optional<qint64> sequence);
    void afterAcceptance(const ReadingWrite& write);
    // A kept press that corrects a refused queued post retires that post.
    void retireCorrected(const ReadingWrite& write);
    std::shared_ptr<ZaehlerWertResponse> cachedReadings(const ReadingWrite& write);
    // The meter's cached readings as the service holds them after it took the write.
    void showInCachedReadings(const ReadingWrite& write);

    ServiceLink& m_link;
    SessionClient& m_session;
};
