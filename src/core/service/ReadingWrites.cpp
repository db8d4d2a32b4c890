// Writes of readings into the service or the offline queue, and the take-over.
#include "ReadingWrites.h"

#include "completion/DetermineState.h"
#include "json/JsonDecodeError.h"
#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "preferences/SharedPref.h"
#include "service/FailureLog.h"
#include "service/InFlightJournal.h"
#include "service/MessageSink.h"
#include "service/PostAuthor.h"
#include "service/QueueLedger.h"
#include "service/ServiceAnswer.h"
#include "service/ServiceLink.h"
#include "service/SessionClient.h"
#include "service/WriteLane.h"
#include "service/WriteVerdict.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/LocalStore.h"
#include "store/StoreJson.h"

#include <QDate>
#include <QDebug>

#include <algorithm>

namespace {
// Cache entries are kept per view and meter: "M1" of a flat uses "zaehlerWert_M1", of a property
// "zaehlerLSWert_M1", so the two views never share a list.
QString readingsCacheKey(const ReadingWrite& write)
{
    return (write.isZaehler ? QStringLiteral("zaehlerWert_") : QStringLiteral("zaehlerLSWert_")) +
           write.identZaehler;
}

QDate readingDate(const QString& text)
{
    // Text in any other form gives an invalid QDate.
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

QString failurePrefix(const ReadingWrite& write)
{
    return QString::fromLatin1(write.deletion ? "Exception delete Zaehlerwert! : "
                                              : "Exception save Zaehlerwert! : ");
}

// A bookkeeping step after the service took the value: its failure is logged, never shown as
// a failed save.
template <class Step> void afterTheFact(const char* what, Step step)
{
    // Only std::exception is caught; the step's failure is logged and swallowed, so the caller's
    // result stays Accepted or Queued.
    try {
        step();
    } catch (const std::exception& error) {
        qWarning().noquote() << "Saved, but" << what << "failed:" << error.what();
    }
}
} // namespace

ReadingWrites::ReadingWrites(ServiceLink& link, SessionClient& session)
    : m_link(link), m_session(session)
{}

ReadingWrite ReadingWrites::currentWrite(const QString& identZaehler, const QString& datum) const
{
    // wert stays 0 and deletion false; saveZW and deleteZW set them after this call.
    ReadingWrite write;
    write.identZaehler = identZaehler;
    write.datum = datum;
    write.isZaehler = m_link.isZaehlerView();
    write.lsNr = m_link.preference(PrefKey::lsNr);
    write.loginname = m_link.preference(PrefKey::loginname);
    return write;
}

QCoro::Task<bool> ReadingWrites::saveZW(QString identZaehler, QString datum, double wert)
{
    ReadingWrite write = currentWrite(identZaehler, datum);
    write.wert = wert;
    // The caller learns only whether the press was kept; the outcome and the queue length are
    // dropped here.
    co_return (co_await writeReading(std::move(write))).kept();
}

QCoro::Task<bool> ReadingWrites::deleteZW(QString identZaehler, QString datum)
{
    ReadingWrite write = currentWrite(identZaehler, datum);
    write.wert = -1;
    write.deletion = true;
    co_return (co_await writeReading(std::move(write))).kept();
}

QCoro::Task<WriteResult> ReadingWrites::writeReading(ReadingWrite write)
{
    const StoreValue post = write.post();
    // The key names the reading across the queue, the journal and the write lane.
    const QString key = readingKey(post);
    // Durable before the first wait: a kill from here on finds the press in the journal.
    std::optional<InFlightJournal::Entry> journalled = write.held;
    // A failed journal write is logged, not fatal: the press is still sent, only without a
    // sequence. The superseded check and recordAccepted are then skipped, and dropSupersededPosts
    // treats every queued version as older.
    try {
        if (!journalled) {
            journalled = InFlightJournal(*m_link.context().store).record(post);
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << "Reading not journalled:" << error.what();
    }
    const std::optional<qint64> sequence =
        journalled ? std::optional<qint64>(journalled->sequence) : std::nullopt;
    // The optional is captured by value, so the lambda stays usable after the later co_awaits.
    const auto clearJournal = [this, journalled] {
        if (journalled) {
            InFlightJournal(*m_link.context().store).clear(journalled->id);
        }
    };

    // Offline, the press goes to the queue. The journal entry is cleared only once the queue holds
    // it, so a failed queue write leaves the press in the journal.
    if (!co_await m_session.checkConnection()) {
        const WriteResult result = keepForLater(write, post, sequence);
        if (result.outcome == WriteResult::Outcome::Queued) {
            afterTheFact("clearing the journal", clearJournal);
            retireCorrected(write);
        }
        co_return result;
    }

    // The turn is held in a local until the coroutine ends, so it covers the send and the
    // bookkeeping after it.
    const auto turn = co_await m_link.context().writeLane->acquire();
    // Reported as Accepted without any request: the newer value already on the service replaces
    // this one, so nothing is queued and only the journal entry goes.
    if (sequence && m_link.context().writeLane->superseded(key, *sequence)) {
        // A newer value of this reading reached the service while this one waited.
        afterTheFact("clearing the journal", clearJournal);
        co_return WriteResult{WriteResult::Outcome::Accepted, savedZaehlerWerte()};
    }
    nlohmann::ordered_json body = storeValueToJson(post);
    // The session id goes only into this JSON body, never into post, which is what the queue and
    // the journal store.
    body["SessionId"] = m_link.currentSessionId().toStdString();
    const HttpResponse response =
        co_await m_link.http().postJson(m_link.saveEndpoint(write.isZaehler), body);
    // WriteVerdict also weighs whether the last session check came back false.
    const WriteVerdict verdict = WriteVerdict::of(response, m_session.lastSessionCheck() == false);

    switch (verdict.kind) {
    // Not delivered is handled like offline: logged, queued, and the journal cleared only when
    // queuing worked.
    case WriteVerdict::Kind::NotDelivered: {
        logFailure(failurePrefix(write).toUtf8().constData(), verdict.text, Q_FUNC_INFO);
        const WriteResult result = keepForLater(write, post, sequence);
        if (result.outcome == WriteResult::Outcome::Queued) {
            afterTheFact("clearing the journal", clearJournal);
            retireCorrected(write);
        }
        co_return result;
    }
    // A refused value is not queued. The journal entry goes and the reason is shown;
    // retireCorrected is not called, so a refused post this press corrects stays in the queue.
    case WriteVerdict::Kind::Refused:
        afterTheFact("clearing the journal", clearJournal);
        m_link.context().messages->showErrorToast(verdict.refusalText());
        co_return WriteResult{WriteResult::Outcome::Refused, savedZaehlerWerte()};
    case WriteVerdict::Kind::Accepted:
        break;
    }
    if (sequence) {
        // Recording this press's save order lets an older press of the same reading, still waiting
        // for the lane, end through superseded() above.
        m_link.context().writeLane->recordAccepted(key, *sequence);
    }
    // Older versions of this reading go before its journal entry does: killed in between, the
    // entry is queued and resent, never an older value over this one.
    afterTheFact("dropping older queued values", [&] { dropSupersededPosts(key, sequence); });
    afterTheFact("clearing the journal", clearJournal);
    // Retiring the corrected post waits until the service took the new value, after the older
    // versions are dropped.
    retireCorrected(write);
    afterAcceptance(write);
    co_return WriteResult{WriteResult::Outcome::Accepted, savedZaehlerWerte()};
}

InFlightJournal::Entry ReadingWrites::hold(const ReadingWrite& write)
{
    // Exceptions from the store reach the caller. The entry returned goes back in as write.held,
    // or to releaseHold if the reader takes the write back.
    return InFlightJournal(*m_link.context().store).record(write.post());
}

void ReadingWrites::releaseHold(const InFlightJournal::Entry& entry)
{
    InFlightJournal(*m_link.context().store).clear(entry.id);
}

void ReadingWrites::afterAcceptance(const ReadingWrite& write)
{
    // A deletion gets its own toast before the bookkeeping; a save gets its toast after it. Each
    // step is wrapped, so a failure never hides the acceptance.
    if (write.deletion) {
        m_link.context().messages->showSuccessToast(QStringLiteral("Wert wurde gelöscht!"));
    }
    afterTheFact("updating the cached readings", [&] { showInCachedReadings(write); });
    afterTheFact("recording the take-over", [&] { saveZWUebernahemBoxLS(write.lsNr); });
    if (write.deletion) {
        afterTheFact("updating the read marks", [&] {
            // Only a deletion makes DetermineState recompute the read marks.
            DetermineState(*m_link.context().store, SharedPref(*m_link.context().preferences))
                .updateZaehlerBox(true);
        });
    } else {
        m_link.context().messages->showSuccessToast(QStringLiteral("Speichern Erfolgreich"));
    }
}

void ReadingWrites::retireCorrected(const ReadingWrite& write)
{
    // Only a press made as a correction carries corrects; the ledger gets that entry's id and save
    // order.
    if (write.corrects) {
        afterTheFact("retiring the corrected reading", [&] {
            m_link.context().queueLedger->corrected(write.corrects->first, write.corrects->second);
        });
    }
}

WriteResult ReadingWrites::keepForLater(const ReadingWrite& write, const StoreValue& post,
                                        std::optional<qint64> sequence)
{
    // Any std::exception from the store ends in NotSaved with a count of 0 and an error toast, and
    // both callers then keep the journal entry.
    try {
        auto& queue = m_link.context().store->listBox(BoxNames::saveBoxName);
        const qint64 id =
            savePostInOfflineDB(queue, cachedReadings(write), write.identZaehler, write.datum,
                                write.deletion ? -1.0 : write.wert, post, sequence);
        afterTheFact("recording the press time", [&] {
            // The save order is looked up by the entry's id, so the ledger gets the order the
            // queue gave it, which is a fresh one when sequence was absent.
            m_link.context().queueLedger->queued(id, queue.sequenceAt(queue.indexOfId(id)), post,
                                                 write.pressedAt);
        });
        return {WriteResult::Outcome::Queued, queue.length()};
    } catch (const std::exception& error) {
        // Neither sent nor kept: the user must know, and must not be told it was saved.
        logFailure(failurePrefix(write).toUtf8().constData(), QString::fromUtf8(error.what()),
                   Q_FUNC_INFO);
        m_link.context().messages->showErrorToast(QStringLiteral("Speichern nicht möglich: ") +
                                                  QString::fromUtf8(error.what()));
        return {WriteResult::Outcome::NotSaved, 0};
    }
}

std::shared_ptr<ZaehlerWertResponse> ReadingWrites::cachedReadings(const ReadingWrite& write)
{
    const QString cacheKey = readingsCacheKey(write);
    try {
        return m_link.context()
            .store->keyedBox(BoxNames::cacheBoxName)
            .getRecord<ZaehlerWertResponse>(cacheKey);
    } catch (const std::exception& error) {
        // The queue matters, the cached list does not.
        qWarning().noquote() << "Cached readings of" << cacheKey << "not read:" << error.what();
        // A null list lets queuing go on without touching the cached readings.
        return nullptr;
    }
}

void ReadingWrites::showInCachedReadings(const ReadingWrite& write)
{
    // The screen that pressed refreshes its list from the service; one closed before the
    // answer does not, and the meter opened again is served from this cache.
    auto& cache = m_link.context().store->keyedBox(BoxNames::cacheBoxName);
    const QString key = readingsCacheKey(write);
    const auto cached = cache.getRecord<ZaehlerWertResponse>(key);
    // With nothing cached for this meter there is nothing to update, and no record is created.
    if (!cached) {
        return;
    }
    // The record is copied, changed and put back under the same key.
    auto updated = std::make_shared<ZaehlerWertResponse>(*cached);
    auto& readings = updated->zwList;
    const QDate date = readingDate(write.datum);
    // Every cached reading of the same day is removed first, so a save replaces it and a deletion
    // just removes it. With readings of day 3 and day 1, a save for day 2 removes nothing and goes
    // in before day 1.
    std::erase_if(readings, [&](const ZaehlerWertModel& reading) {
        return readingDate(reading.date.value_or(QString())) == date;
    });
    if (!write.deletion) {
        // Newest first: before the first older reading.
        const auto older = std::find_if(readings.begin(), readings.end(), [&](const auto& reading) {
            return readingDate(reading.date.value_or(QString())) < date;
        });
        readings.insert(older, ZaehlerWertModel{write.datum, write.wert});
    }
    cache.putRecord(key, updated);
}

void ReadingWrites::dropSupersededPosts(const QString& key, std::optional<qint64> sequence)
{
    // Queued or journalled versions of the same reading that are older than the one the
    // service just took; sent later they would overwrite it. Newer ones stay.
    for (const char* boxName : {BoxNames::saveBoxName, InFlightJournal::boxName}) {
        auto& box = m_link.context().store->listBox(boxName);
        // Walking from the end keeps deleteAt from shifting entries not yet visited.
        for (int i = box.length() - 1; i >= 0; --i) {
            // Without a sequence every entry with the same key counts as older.
            const bool older = !sequence || box.sequenceAt(i) < *sequence;
            if (older && hasReadingKey(box.getAt(i), key)) {
                box.deleteAt(i);
            }
        }
    }
}

qint64 ReadingWrites::savePostInOfflineDB(ListBox& queue,
                                          const std::shared_ptr<ZaehlerWertResponse>& cachedList,
                                          const QString& identZaehler, const QString& datum,
                                          double wert, const StoreValue& post,
                                          std::optional<qint64> sequence)
{
    // Only the oldest entry, index 0, is checked, for the same meter and date text; the view flag
    // is not compared. On a match its post is replaced and its id kept. Otherwise the post is
    // appended: with a queue of [M1 d1, M2 d2], a new M2 d2 is appended, not merged.
    qint64 id = -1;
    if (queue.length() > 0) {
        const StoreValue& oldest = queue.getAt(0);
        const StoreValue* reading = oldest.find("Zaehlerwert");
        const StoreValue* date = reading ? reading->find("Datum") : nullptr;
        const StoreValue* ident = oldest.find("IdentZaehler");
        if (date && ident && date->as<QString>() && ident->as<QString>() &&
            *date->as<QString>() == datum && *ident->as<QString>() == identZaehler) {
            queue.putAt(0, post, sequence);
            id = queue.idAt(0);
        }
    }
    if (id < 0) {
        id = queue.add(post, sequence);
    }
    qInfo().noquote() << "Data saved in" << queue.name() << "box," << queue.length() << "queued";

    if (cachedList) {
        auto& readings = cachedList->zwList;
        const ZaehlerWertModel reading{datum, wert};
        // The dates are compared as text, not as QDate: the front reading is replaced when its
        // text matches, or else the new reading goes in front.
        if (!readings.empty() && readings.front().date == datum) {
            readings.front() = reading;
        } else {
            readings.insert(readings.begin(), reading);
        }
    }
    // The toast is shown for every queued press, including one that replaced the oldest entry.
    m_link.context().messages->showInfoToast(
        QStringLiteral("Übermittlung wurde offline gespeichert und wird automatisch "
                       "durchgeführt sobald Ihre Verbindung stabil ist"));
    return id;
}

void ReadingWrites::saveZWUebernahemBoxLS(const QString& lsNr)
{
    auto& box = m_link.context().store->listBox(BoxNames::zwUebernahmeBoxName);
    // A linear scan keeps each property number in the take-over box once.
    for (int i = 0; i < box.length(); ++i) {
        const auto* stored = box.getAt(i).as<QString>();
        if (stored && *stored == lsNr) {
            return;
        }
    }
    box.add(lsNr);
}

int ReadingWrites::savedZaehlerWerte()
{
    return m_link.context().store->listBox(BoxNames::saveBoxName).length();
}

ReadingWrites::UnsentReadings ReadingWrites::unsentReadings(const QString& lsNr)
{
    UnsentReadings unsent;
    // Without a stored login the comparison uses an empty string.
    const QString login = m_link.credentials().loginname.value_or(QString());
    for (const char* boxName : {BoxNames::saveBoxName, InFlightJournal::boxName}) {
        const auto& box = m_link.context().store->listBox(boxName);
        const bool queued = boxName == BoxNames::saveBoxName;
        for (int i = 0; i < box.length(); ++i) {
            const StoreValue* stored = box.getAt(i).find(QStringLiteral("LSNr"));
            const QString* text = stored ? stored->as<QString>() : nullptr;
            // Every post of the property counts in total. otherLogins and refused exclude each
            // other: another login's post is never counted as refused, and journal entries never
            // count as refused.
            if (text && *text == lsNr) {
                ++unsent.total;
                if (!writtenBy(box.getAt(i), login)) {
                    ++unsent.otherLogins;
                } else if (queued && m_link.context().queueLedger->isRefused(box.idAt(i),
                                                                             box.sequenceAt(i))) {
                    ++unsent.refused;
                }
            }
        }
    }
    return unsent;
}

QSet<QString> ReadingWrites::queuedDates(const QString& identZaehler, bool isZaehler)
{
    QSet<QString> dates;
    const auto& queue = m_link.context().store->listBox(BoxNames::saveBoxName);
    for (int i = 0; i < queue.length(); ++i) {
        // Each entry is decoded whole. An entry without IsZaehler counts as a flat's meter, as
        // fromPost reads it.
        const ReadingWrite queued = ReadingWrite::fromPost(queue.getAt(i));
        if (queued.identZaehler == identZaehler && queued.isZaehler == isZaehler) {
            dates.insert(queued.datum);
        }
    }
    return dates;
}

QCoro::Task<std::optional<bool>> ReadingWrites::uebernahmeZaehlerwerte(QString lsNr)
{
    // Results: nullopt when offline or when the answer failed or threw, true when it was accepted
    // and succeeded, false with an error toast otherwise. Offline returns without a toast or a log
    // line, and the body built here is then unused.
    const bool online = co_await m_session.checkConnection();
    nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    body["LSNr"] = lsNr.toStdString();
    body["Modus"] = 1;
    if (!online) {
        co_return std::nullopt;
    }
    const HttpResponse response =
        co_await m_link.http().postJson(m_link.endpoint("/Verbrauch/UebernahmeZaehlerwerte"), body);
    try {
        // A missing answer is thrown as a JsonDecodeError, so it takes the same logged nullopt
        // path as an exception from parsing.
        if (!response.answered()) {
            throw JsonDecodeError(response.error.toStdString());
        }
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        if (ServiceAnswer::accepted(response.status) && answer.success()) {
            m_link.context().messages->showSuccessToast(
                QStringLiteral("Ablesewerte erfolgreich übernommen"));
            co_return true;
        }
        m_link.context().messages->showErrorToast(
            QStringLiteral("Ablesewerte konnten nicht übernommen werden"));
        co_return false;
    } catch (const std::exception& error) {
        logFailure("Exception getUebernahmeZW! : ", QString::fromUtf8(error.what()), Q_FUNC_INFO);
        co_return std::nullopt;
    }
}
