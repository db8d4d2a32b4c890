// Writes of readings, the offline queue and its resubmission, take-over and upload.
#include "Repository.h"
#include "api/FailureLog.h"
#include "api/InFlightJournal.h"
#include "api/ResubmissionGate.h"
#include "api/ServiceAnswer.h"
#include "api/WriteLane.h"
#include "platform/Connectivity.h"
#include "platform/PreferencesStore.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/LocalStore.h"
#include "store/StoreJson.h"
#include "utilities/AppGlobals.h"
#include "utilities/BoxNames.h"
#include "utilities/DetermineState.h"
#include "utilities/JsonDecodeError.h"
#include "utilities/LogRedaction.h"
#include "utilities/PrefKeys.h"
#include "utilities/SharedPref.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"
#include "widgets/messages/UserMessages.h"

#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QSet>

namespace {
// Absent text becomes a default-constructed StoreValue, not a string, so a missing login name or
// session leaves that field empty in the post.
StoreValue optionalText(const std::optional<QString>& text)
{
    return text ? StoreValue(*text) : StoreValue();
}

// Two queue entries are the same post when everything but the session matches.
bool samePost(const StoreValue& a, const StoreValue& b)
{
    auto left = storeValueToJson(a);
    auto right = storeValueToJson(b);
    // The session is removed from both sides, so an entry that differs only in SessionId still
    // matches; any other difference, such as a new value, makes them differ.
    left.erase("SessionId");
    right.erase("SessionId");
    return left == right;
}

// Meter, date and view of a post: two posts with the same key write the same reading.
QString readingKey(const StoreValue& post)
{
    const auto json = storeValueToJson(post);
    const auto reading = json.value("Zaehlerwert", nlohmann::ordered_json::object());
    // Example: meter "M1", date d, counter view gives "M1|d|1". Missing fields give empty parts,
    // so posts that lack both meter and date share one key per view.
    return QString::fromStdString(json.value("IdentZaehler", std::string()) + "|" +
                                  reading.value("Datum", std::string()) + "|" +
                                  (json.value("IsZaehler", false) ? "1" : "0"));
}

// Queued posts for a reading that the service has just taken in a newer version; sent later
// they would overwrite the newer value.
void dropSupersededPosts(ListBox& queue, const QString& key)
{
    // Walks backwards so that deleting at i does not shift the entries still to be checked. Every
    // matching entry is removed, not only the first.
    for (int i = queue.length() - 1; i >= 0; --i) {
        if (readingKey(queue.getAt(i)) == key) {
            queue.deleteAt(i);
        }
    }
}

QString describe(const ListBox& queue)
{
    // Each entry's JSON goes into one comma-separated log line; secrets are redacted from the
    // joined text before it is returned.
    QStringList entries;
    for (const auto& value : queue.values()) {
        entries << QString::fromStdString(storeValueToJson(value).dump());
    }
    return redactSecrets(entries.join(QStringLiteral(", ")));
}

void updateReadStates(LocalStore& store, PreferencesStore& preferences)
{
    // A failure of the state refresh is logged and swallowed, so it never reaches the caller's own
    // error handling.
    try {
        DetermineState(store, SharedPref(preferences)).updateZaehlerBox(true);
    } catch (const std::exception& error) {
        logOffline(QString::fromUtf8(error.what()));
    }
}
} // namespace

QCoro::Task<bool> Repository::saveZW(QString identZaehler, QString datum, double wert)
{
    co_return co_await writeReading(identZaehler, datum, wert, false);
}

QCoro::Task<bool> Repository::deleteZW(QString identZaehler, QString datum)
{
    // A deletion is sent as a post whose Wert is the integer -1; the deletion flag also picks the
    // delete messages and toasts.
    co_return co_await writeReading(identZaehler, datum, qint64(-1), true);
}

QCoro::Task<bool> Repository::writeReading(QString identZaehler, QString datum, StoreValue wert,
                                           bool deletion)
{
    const Credentials credentials = getLoginCredentials();
    const QString lsNr = preference(PrefKey::lsNr);
    const bool isZaehler = m_context.globals->isZaehlerView();
    // Login, session, property number and view are taken from the current state at call time;
    // IsZaehler later picks the cache key and the view part of the reading key.
    const StoreValue post = StoreMap{{"Loginname", optionalText(credentials.loginname)},
                                     {"SessionId", optionalText(credentials.sessionId)},
                                     {"LSNr", lsNr},
                                     {"IdentZaehler", identZaehler},
                                     {"Zaehlerwert", StoreMap{{"Datum", datum}, {"Wert", wert}}},
                                     {"IsZaehler", isZaehler}};
    // The value for the local cached list: a deletion records -1.0, and a save reads the double
    // out of wert.
    const double listValue = deletion ? -1.0 : *wert.as<double>();
    const char* failurePrefix =
        deletion ? "Exception delete Zaehlerwert! : " : "Exception save Zaehlerwert! : ";

    try {
        auto& queue = m_context.store->listBox(BoxNames::saveBoxName);
        auto& cache = m_context.store->keyedBox(BoxNames::cacheBoxName);
        // The cache key depends on the view, so counter and property values for the same meter are
        // cached separately.
        const QString cacheKey = (isZaehler ? "zaehlerWert_" : "zaehlerLSWert_") + identZaehler;
        const auto cachedList = cache.getRecord<ZaehlerWertResponse>(cacheKey);

        // Offline, the post is queued and true is returned, because the reading is kept for a
        // later resubmission pass.
        if (!co_await checkConnection()) {
            savePostInOfflineDB(queue, cachedList, identZaehler, datum, listValue, post);
            co_return true;
        }

        // The turn is held until this coroutine returns. So no resubmitted post is sent while this
        // one is out, and the queue clean-up at the end runs before any later send checks the
        // queue.
        const auto turn = co_await m_context.writeLane->acquire();
        InFlightJournal journal(*m_context.store);
        // The post is journaled just before sending and cleared once the outcome is settled,
        // either queued offline or answered.
        const qint64 journalId = journal.record(post);
        const HttpResponse response = co_await m_http.postJson(m_saveUrl, storeValueToJson(post));
        std::optional<ServiceAnswer> answer;
        QString failure = response.error;
        // A response without status never reaches the parser, and its network error is the failure
        // text. If a status came but the body cannot be parsed, the decode error replaces that
        // text.
        if (response.answered()) {
            try {
                answer = ServiceAnswer::parse(response.body);
            } catch (const JsonDecodeError& error) {
                failure = QString::fromUtf8(error.what());
            }
        }
        // With no usable answer the post is queued and true is returned, as when offline. The
        // journal entry is cleared only after the post is queued.
        if (!answer) {
            logFailure(failurePrefix, failure, Q_FUNC_INFO);
            savePostInOfflineDB(queue, cachedList, identZaehler, datum, listValue, post);
            journal.clear(journalId);
            co_return true;
        }
        journal.clear(journalId);
        // The service answered but refused: its message is shown, nothing is queued, and false
        // tells the caller the reading was not saved.
        if (!answer->success()) {
            showErrorToast(answer->message());
            co_return false;
        }
        // Both paths record the property number in the take-over box; a deletion also refreshes
        // the read states at once.
        if (deletion) {
            showSuccessToast(QStringLiteral("Wert wurde gelöscht!"));
            saveZWUebernahemBoxLS(lsNr);
            DetermineState(*m_context.store, SharedPref(*m_context.preferences))
                .updateZaehlerBox(true);
        } else {
            saveZWUebernahemBoxLS(lsNr);
            showSuccessToast(QStringLiteral("Speichern Erfolgreich"));
        }
        // Example: a post for M1 at date d was queued offline, and the user now saves M1 at d
        // online. The queued post is dropped here, so a later pass cannot overwrite the new value.
        dropSupersededPosts(queue, readingKey(post));
        co_return true;
    } catch (const std::exception& error) {
        // The reading could be neither sent nor kept: the user must know.
        logFailure(failurePrefix, QString::fromUtf8(error.what()), Q_FUNC_INFO);
        showErrorToast(QStringLiteral("Speichern nicht möglich: ") +
                       QString::fromUtf8(error.what()));
        co_return false;
    }
}

void Repository::savePostInOfflineDB(ListBox& queue,
                                     const std::shared_ptr<ZaehlerWertResponse>& cachedList,
                                     const QString& identZaehler, const QString& datum, double wert,
                                     const StoreValue& post)
{
    bool replaced = false;
    // Only the oldest entry is compared. With the same meter and date it is overwritten in place,
    // otherwise the post is appended. Example: the queue holds M1/d and M2/d; a new M1/d replaces
    // position 0, while a new M2/d becomes a third entry. The view flag plays no part here.
    if (queue.length() > 0) {
        const StoreValue& oldest = queue.getAt(0);
        const StoreValue* reading = oldest.find("Zaehlerwert");
        const StoreValue* date = reading ? reading->find("Datum") : nullptr;
        const StoreValue* ident = oldest.find("IdentZaehler");
        // Both fields must exist and be text before they are compared, so an oldest entry with a
        // missing or non-text field is never replaced.
        if (date && ident && date->as<QString>() && ident->as<QString>() &&
            *date->as<QString>() == datum && *ident->as<QString>() == identZaehler) {
            queue.putAt(0, post);
            replaced = true;
        }
    }
    if (!replaced) {
        queue.add(post);
    }
    qInfo().noquote() << "Data saved in" << queue.name() << "box";
    qInfo().noquote() << describe(queue);

    // Without a cached list only the queue changes. Otherwise the front reading is overwritten
    // when its date matches, else the new reading is inserted at the front.
    if (cachedList) {
        auto& readings = cachedList->zwList;
        const ZaehlerWertModel reading{datum, wert};
        if (!readings.empty() && readings.front().date == datum) {
            readings.front() = reading;
        } else {
            readings.insert(readings.begin(), reading);
        }
    }
    showInfoToast(QStringLiteral("Übermittlung wurde offline gespeichert und wird automatisch "
                                 "durchgeführt sobald Ihre Verbindung stabil ist"));
}

void Repository::saveZWUebernahemBoxLS(const QString& lsNr)
{
    auto& box = m_context.store->listBox(BoxNames::zwUebernahmeBoxName);
    // The linear scan keeps each property number at most once in the box; entries that are not
    // text never match.
    for (int i = 0; i < box.length(); ++i) {
        const auto* stored = box.getAt(i).as<QString>();
        if (stored && *stored == lsNr) {
            return;
        }
    }
    box.add(lsNr);
}

int Repository::savedZaehlerWerte()
{
    // The number of posts still waiting in the offline queue.
    return m_context.store->listBox(BoxNames::saveBoxName).length();
}

QCoro::Task<void> Repository::checkForConnectionAndTrySubmit(SavedPostsCubit* savedPostsCubit)
{
    // The screen may go away while the pass runs.
    const QPointer<SavedPostsCubit> savedPosts(savedPostsCubit);
    // A pass the gate does not admit returns at once, without touching the queue or showing
    // anything.
    ResubmissionGate::Pass pass(*m_context.resubmission);
    if (!pass.admitted()) {
        co_return;
    }
    try {
        auto& queue = m_context.store->listBox(BoxNames::saveBoxName);
        const int before = queue.length();
        // Reset before the checks, so a value left from an earlier session check cannot let this
        // pass send. Posts go out only if checkSession leaves it true.
        m_lastSessionCheck = false;
        if (before == 0) {
            co_return;
        }
        // Read once. Every post of this pass is sent with this session instead of the one it was
        // queued with.
        const QString sessionId = preference(PrefKey::sessionId);
        if (!m_context.connectivity->isConnected()) {
            showErrorToastTop();
            co_return;
        }
        co_await checkSession();
        int accepted = 0;
        if (m_lastSessionCheck == true) {
            // Ids and posts are copied before any await, because saves during the pass can add,
            // replace or remove queue entries.
            std::vector<QueuedPost> snapshot;
            for (int i = 0; i < before; ++i) {
                snapshot.push_back({queue.idAt(i), queue.getAt(i)});
            }
            // Newest first. An older post for a reading whose newer version was just accepted
            // is not sent: it would overwrite the newer value.
            QSet<QString> acceptedReadings;
            for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
                const QString key = readingKey(it->post);
                // Example: the queue is M2/d, M1/d value 5, M1/d value 7. Value 7 goes first and
                // is accepted, value 5 is deleted unsent, then M2/d is sent. If M2/d is accepted
                // too, accepted is 3, equal to before. A skipped entry is deleted only if it is
                // unchanged, but it is counted either way.
                if (acceptedReadings.contains(key)) {
                    const int index = queue.indexOfId(it->id);
                    if (index >= 0 && samePost(queue.getAt(index), it->post)) {
                        queue.deleteAt(index);
                    }
                    ++accepted;
                    continue;
                }
                const Resend result = co_await httpSubmitSaved(*it, sessionId);
                if (result == Resend::Accepted) {
                    acceptedReadings.insert(key);
                }
                // A failed send (no answer or unreadable answer) ends the whole pass. The
                // remaining posts stay queued, and no toast or state refresh follows. Refused
                // posts also stay queued but are not counted.
                if (result == Resend::Failed) {
                    co_return;
                }
                accepted += result == Resend::Accepted ? 1 : 0;
            }
        }
        const int after = queue.length();
        // The guarded pointer is null if the screen was destroyed during the awaits, and then it
        // is skipped.
        if (savedPosts) {
            savedPosts->showPosts(after);
        }
        // The success toast appears only when every queued post was sent or dropped as superseded.
        // Otherwise the count is shown, which is 0 when the session check did not pass.
        if (accepted == before) {
            showSuccessToast(QStringLiteral("Alle gespeicherten Werte erfolgreich Übertragen!"));
        } else {
            showInfoToast(QString::number(accepted) +
                          QStringLiteral(" Werte erfolgreich übertragen!"));
        }
        updateReadStates(*m_context.store, *m_context.preferences);
    } catch (const std::exception& error) {
        logOffline(QString::fromUtf8(error.what()));
    }
}

QCoro::Task<Repository::Resend> Repository::httpSubmitSaved(QueuedPost queued, QString sessionId)
{
    // Without connection the post is Refused, not Failed, so the pass goes on to the next post.
    if (!m_context.connectivity->isConnected()) {
        co_return Resend::Refused;
    }
    // The turn keeps this send from overlapping a direct online write and is held until this
    // coroutine returns. Offline saves do not take the lane, so the queue can still change during
    // the request.
    const auto turn = co_await m_context.writeLane->acquire();
    auto& queue = m_context.store->listBox(BoxNames::saveBoxName);
    // Replaced or superseded by a newer save since the pass began: not this pass's to send.
    if (const int index = queue.indexOfId(queued.id);
        index < 0 || !samePost(queue.getAt(index), queued.post)) {
        co_return Resend::Refused;
    }
    // The queued post's session is overwritten with the pass's session; the endpoint follows the
    // post's view flag.
    nlohmann::ordered_json body = storeValueToJson(queued.post);
    body["SessionId"] = sessionId.toStdString();
    const bool isZaehler = body.value("IsZaehler", false);
    const QUrl url = endpoint(isZaehler ? "/Verbrauch/SpeichernZaehlerwert"
                                        : "/Verbrauch/SpeichernZaehlerLSwert");
    const HttpResponse response = co_await m_http.postJson(url, body);
    try {
        // A missing answer is thrown so it ends in the same Failed path as an unreadable body.
        // Only a parsed answer without success gives Refused, and that entry stays queued.
        if (!response.answered()) {
            throw JsonDecodeError(response.error.toStdString());
        }
        if (!ServiceAnswer::parse(response.body).success()) {
            co_return Resend::Refused;
        }
    } catch (const std::exception& error) {
        logOffline(QString::fromUtf8(error.what()));
        co_return Resend::Failed;
    }
    const int index = queue.indexOfId(queued.id);
    // A save meanwhile may have replaced this entry with a newer reading; that one stays.
    if (index >= 0 && samePost(queue.getAt(index), queued.post)) {
        queue.deleteAt(index);
        qInfo().noquote() << "Übertragen" << index;
    }
    // Accepted even when the entry was replaced meanwhile, so the pass still counts it and skips
    // older posts for the same reading.
    co_return Resend::Accepted;
}

QCoro::Task<std::optional<bool>> Repository::uebernahmeZaehlerwerte()
{
    // The result has three values: nullopt when offline, when no answer came, or when it could not
    // be read; true or false when the service decided.
    const bool online = co_await checkConnection();
    nlohmann::ordered_json body = sessionBody("Loginname");
    body["LSNr"] = preference(PrefKey::lsNr).toStdString();
    body["Modus"] = 1;
    if (!online) {
        co_return std::nullopt;
    }
    const HttpResponse response =
        co_await m_http.postJson(endpoint("/Verbrauch/UebernahmeZaehlerwerte"), body);
    try {
        if (!response.answered()) {
            throw JsonDecodeError(response.error.toStdString());
        }
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        // True needs both an accepted HTTP status and the answer's success flag; anything else
        // gives the error toast and false.
        if (ServiceAnswer::accepted(response.status) && answer.success()) {
            showSuccessToast(QStringLiteral("Ablesewerte erfolgreich übernommen"));
            co_return true;
        }
        showErrorToast(QStringLiteral("Ablesewerte konnten nicht übernommen werden"));
        co_return false;
    } catch (const std::exception& error) {
        logFailure("Exception getUebernahmeZW! : ", QString::fromUtf8(error.what()), Q_FUNC_INFO);
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<bool>> Repository::vBoxUpload(DatenpunktModel datenpunkt,
                                                        QString dataFile)
{
    if (!co_await checkConnection()) {
        co_return std::nullopt;
    }
    try {
        // An unreadable file is thrown as an error, so it ends as nullopt, the same as a missing
        // answer.
        QFile file(dataFile);
        if (!file.open(QIODevice::ReadOnly)) {
            throw JsonDecodeError("File not readable: " + dataFile.toStdString());
        }
        const QByteArray content = file.readAll();
        // User and password are path segments: characters such as "/" or "?" must not change
        // where the request goes.
        const QByteArray path =
            "/vBox/Upload/" + QUrl::toPercentEncoding(datenpunkt.ftpUser.value_or(QString())) +
            "/" + QUrl::toPercentEncoding(datenpunkt.ftpPass.value_or(QString()));
        // fromEncoded keeps the percent escapes: a user "a/b" is sent as "a%2Fb" and stays one
        // path segment. mainUrl is put in front unchanged.
        const QUrl url = QUrl::fromEncoded(m_context.settings.mainUrl.toUtf8() + path);
        // The file content is sent as raw bytes.
        const HttpResponse response = co_await m_http.postBytes(url, content);
        if (!response.answered()) {
            throw JsonDecodeError(response.error.toStdString());
        }
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        if (ServiceAnswer::accepted(response.status) && answer.success()) {
            showSuccessToast(QStringLiteral("Upload erfolgreich"));
            co_return true;
        }
        // A refusal shows the service's own message after the fixed prefix.
        showErrorToast(QStringLiteral("Upload Fehlgeschlagen: ") + answer.message());
        co_return false;
    } catch (const std::exception& error) {
        logFailure("Exception vBoxUpload! : ", QString::fromUtf8(error.what()), Q_FUNC_INFO);
        co_return std::nullopt;
    }
}
