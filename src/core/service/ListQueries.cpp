// List queries with their cache in the local store, and the uncached property queries.
#include "ListQueries.h"

#include "completion/DetermineState.h"
#include "json/JsonDecodeError.h"
#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "preferences/SharedPref.h"
#include "service/FailureLog.h"
#include "service/ListFetchTimes.h"
#include "service/MessageSink.h"
#include "service/ServiceAnswer.h"
#include "service/ServiceLink.h"
#include "service/SessionClient.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/LocalStore.h"
#include "system/Connectivity.h"

#include <QDebug>

// Keeps only references, so the link and the session must outlive this object.
ListQueries::ListQueries(ServiceLink& link, SessionClient& session)
    : m_link(link), m_session(session)
{}

// Refreshes the read marks of the list kind just queried through the completion state. The reading
// list and the flat's meter list both update the meter box, with true and false respectively. The
// property's own meter list has no marks to update.
void ListQueries::runCompletionUpdate(ListKind kind)
{
    DetermineState state(*m_link.context().store, SharedPref(*m_link.context().preferences));
    switch (kind) {
    case ListKind::LS:
        state.updateLSBox();
        break;
    case ListKind::ZW:
        state.updateZaehlerBox(true);
        break;
    case ListKind::Zaehler:
        state.updateZaehlerBox(false);
        break;
    case ListKind::Wohnung:
        state.updateWohnungenBox();
        break;
    case ListKind::LSZaehler:
        break;
    }
}

// Errors are only logged: a failure to note the time must not fail a query whose list is already
// stored.
void ListQueries::recordFetchTime(const QString& cacheKey)
{
    try {
        ListFetchTimes(*m_link.context().store).record(cacheKey, QDateTime::currentDateTime());
    } catch (const std::exception& error) {
        // The list is cached; offline it only cannot say how old it is.
        qWarning().noquote() << "Fetch time of" << cacheKey << "not kept:" << error.what();
    }
}

// A property number given in the scope takes precedence over the one saved in the preferences.
QString ListQueries::lsNrOf(const QueryScope& scope) const
{
    return scope.lsNr ? *scope.lsNr : m_link.preference(PrefKey::lsNr);
}

// Shared body of every cached list query. It decides whether to ask the service, stores a fully
// decoded answer under key, and then returns what the cache holds. A fresh answer and an offline
// copy therefore leave by the same path. For example, when the device is connected, a copy is
// cached and refresh is false, nothing is sent, offline stays false and fetchedAt stays invalid.
template <class T>
QCoro::Task<ListAnswer<T>> ListQueries::helperListResponse(nlohmann::ordered_json body, QString key,
                                                           QUrl url, ListKind kind, bool refresh,
                                                           QueryScope scope)
{
    ListAnswer<T> answer;
    // Null until the cache box is opened; it stays null only when opening threw, and then an empty
    // answer is returned.
    KeyedBox* cache = nullptr;
    try {
        cache = &m_link.context().store->keyedBox(BoxNames::cacheBoxName);
        // Only whether a copy exists matters here; the copy itself is read again at the end.
        const bool cached = cache->getRecord<T>(key) != nullptr;
        bool online = m_link.context().connectivity->isConnected();
        // Starts from the device's connectivity; a session check may overturn this below.
        answer.offline = !online;
        if (scope.checksSession) {
            // A failed session check skips the request even when the device is connected, so the
            // cache is shown as offline.
            online = co_await m_session.checkConnection();
            // A network without the service behind it (the session check got no answer)
            // shows the cache as offline too, unless the list itself still arrives.
            answer.offline = !online || !m_session.lastSessionCheck().has_value();
        }
        // A request goes out only when online and either the cache has no copy or the caller asked
        // for a refresh; otherwise the cached list is used without asking.
        if (online && (!cached || refresh)) {
            const HttpResponse response = co_await m_link.http().postJson(url, body);
            // A 5xx is no answer of the service, whatever its body: the cached list stands.
            if (!response.answered() || response.status >= 500) {
                // Thrown as JsonDecodeError so that the single catch below logs it and marks the
                // answer offline, leaving the cached list in place.
                throw JsonDecodeError(response.answered()
                                          ? "status " + std::to_string(response.status)
                                          : response.error.toStdString());
            }
            const ServiceAnswer reply = ServiceAnswer::parse(response.body);
            if (!reply.success()) {
                // For intValue -10 the message is shown as an info toast instead of an error
                // toast; any other refusal shows an error.
                if (reply.intValue() == -10) {
                    m_link.context().messages->showInfoToast(reply.message());
                    // Only the property list type gets the "over1000" marker with an empty list;
                    // the other kinds return with no list.
                    if constexpr (std::is_same_v<T, LSResponse>) {
                        answer.list = std::make_shared<LSResponse>(LSResponse{{}, "over1000"});
                    }
                } else {
                    m_link.context().messages->showErrorToast(reply.message());
                }
                // Returns before the cache is read, so a refused answer shows no list at all, not
                // even the cached one.
                co_return answer;
            }
            // Decoded completely before anything is stored: a bad answer leaves the cache alone.
            auto fresh = std::make_shared<T>(T::fromJson(reply.json()));
            // Stored before the time is recorded, so a failing put skips the time, lands in the
            // catch as offline and shows the older copy.
            cache->putRecord(key, fresh);
            recordFetchTime(key);
            // A list that did arrive clears the offline mark even when the session check found no
            // answer.
            answer.offline = false;
        }
    } catch (const std::exception& error) {
        logOffline(QString::fromUtf8(error.what()));
        // Any failure from the store, the request or the decode ends here; the cached copy, if
        // there is one, is still shown below.
        answer.offline = true;
    }
    // Without the cache box there is nothing to show, not even a list that was just fetched.
    if (!cache) {
        co_return ListAnswer<T>{};
    }
    try {
        // Offline too: a reading queued meanwhile marks its meter read.
        if (scope.updatesOpenedMarks) {
            try {
                runCompletionUpdate(kind);
            } catch (const std::exception& error) {
                // The rows matter more than their marks.
                qWarning().noquote()
                    << "Read marks not updated after the query of" << key << ":" << error.what();
            }
        }
        // Read back even after a fresh put, so the returned list is the stored copy; it is null
        // when nothing is cached.
        answer.list = cache->getRecord<T>(key);
    } catch (const std::exception& error) {
        logOffline(QString::fromUtf8(error.what()));
        // A cache that cannot be read gives an empty default answer, with offline left false.
        co_return ListAnswer<T>{};
    }
    // The age is looked up only for a list shown from the cache while offline; a fresh list, or a
    // cached one shown online, leaves fetchedAt invalid.
    if (answer.offline && answer.list) {
        answer.fetchedAt = ListFetchTimes(*m_link.context().store).of(key);
    }
    co_return answer;
}

QCoro::Task<ListAnswer<LSResponse>> ListQueries::getLSListe(QString filter, bool refresh)
{
    nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    body["Filter"] = filter.toStdString();
    // The key holds only the login name, not the filter, so each filtered answer replaces the
    // previous one under the same key.
    const QString key = "ls_" + m_link.credentials().loginname.value_or(QString());
    co_return co_await helperListResponse<LSResponse>(body, key, m_link.endpoint("/LS/Liste"),
                                                      ListKind::LS, refresh, QueryScope{});
}

QCoro::Task<ListAnswer<WohnungResponse>> ListQueries::getWohnungen(QString lsNr, bool refresh,
                                                                   QueryScope scope)
{
    nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    body["LSNr"] = lsNr.toStdString();
    // Cached under "wohnung_" followed by the property number.
    co_return co_await helperListResponse<WohnungResponse>(body, "wohnung_" + lsNr,
                                                           m_link.endpoint("/Wohnung/Liste"),
                                                           ListKind::Wohnung, refresh, scope);
}

QCoro::Task<ListAnswer<ZaehlerResponse>> ListQueries::getZaehler(QString identWohnung, bool refresh,
                                                                 QueryScope scope)
{
    nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    // The body carries the property number from the scope or the preferences, but the cache key
    // holds only the flat ident.
    body["LSNr"] = lsNrOf(scope).toStdString();
    body["IdentWohnung"] = identWohnung.toStdString();
    co_return co_await helperListResponse<ZaehlerResponse>(body, "zaehler_" + identWohnung,
                                                           m_link.endpoint("/Zaehler/Liste"),
                                                           ListKind::Zaehler, refresh, scope);
}

// Uses the same endpoint and "zaehler_" key prefix as getZaehler, keyed by property number instead
// of flat ident, without an IdentWohnung in the body, and decoded as LSZaehlerResponse.
QCoro::Task<ListAnswer<LSZaehlerResponse>> ListQueries::getLSZaehler(QString lsNr, bool refresh,
                                                                     QueryScope scope)
{
    nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    body["LSNr"] = lsNr.toStdString();
    co_return co_await helperListResponse<LSZaehlerResponse>(body, "zaehler_" + lsNr,
                                                             m_link.endpoint("/Zaehler/Liste"),
                                                             ListKind::LSZaehler, refresh, scope);
}

// Common body of the two reading lists: the request is identical, and only the cache key prefix
// passed in differs ("zaehlerWert_" or "zaehlerLSWert_").
QCoro::Task<ListAnswer<ZaehlerWertResponse>>
ListQueries::readingList(QString identZaehler, QString cachePrefix, bool refresh, QueryScope scope)
{
    nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    body["LSNr"] = lsNrOf(scope).toStdString();
    body["IdentZaehler"] = identZaehler.toStdString();
    co_return co_await helperListResponse<ZaehlerWertResponse>(
        body, cachePrefix + identZaehler, m_link.readingListUrl(), ListKind::ZW, refresh, scope);
}

QCoro::Task<ListAnswer<ZaehlerWertResponse>>
ListQueries::getListeZaehlerWerte(QString identZaehler, bool refresh, QueryScope scope)
{
    co_return co_await readingList(identZaehler, QStringLiteral("zaehlerWert_"), refresh,
                                   std::move(scope));
}

QCoro::Task<ListAnswer<ZaehlerWertResponse>>
ListQueries::getListeZaehlerLSWerte(QString identZaehler, bool refresh, QueryScope scope)
{
    co_return co_await readingList(identZaehler, QStringLiteral("zaehlerLSWert_"), refresh,
                                   std::move(scope));
}

// Returns a period only for an accepted, successful answer, and caches it as well. An answer that
// arrives without a period is still marked reached, so callers do not fall back to the cache for
// it; the catch returns a default-built answer.
QCoro::Task<ListQueries::PeriodAnswer> ListQueries::askValidPeriod(QString identZaehler,
                                                                   QueryScope scope)
{
    nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    body["LSNr"] = lsNrOf(scope).toStdString();
    body["IdentZaehler"] = identZaehler.toStdString();
    const HttpResponse response = co_await m_link.http().postJson(m_link.validPeriodUrl(), body);
    try {
        // A 5xx is handled like no answer and goes to the catch, so the caller falls back to the
        // cached period.
        if (!response.answered() || response.status >= 500) {
            throw JsonDecodeError(response.error.toStdString());
        }
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        if (ServiceAnswer::accepted(response.status) && answer.success()) {
            nlohmann::ordered_json period = answer.json();
            // Cached under "gueltigerZeitraum_" followed by the meter ident, the same key
            // getGueltigerZeitraum and knownValidPeriod read.
            keepValidPeriod(QStringLiteral("gueltigerZeitraum_") + identZaehler, period);
            co_return PeriodAnswer{std::move(period), true};
        }
        // The service answered but refused, so the answer is reached with no period and no cache
        // lookup follows.
        co_return PeriodAnswer{std::nullopt, true};
    } catch (const std::exception& error) {
        logFailure("Exception getGueltigerZeitraum!!! : ", QString::fromUtf8(error.what()),
                   Q_FUNC_INFO);
    }
    co_return PeriodAnswer{};
}

QCoro::Task<std::optional<nlohmann::ordered_json>>
ListQueries::getGueltigerZeitraum(QString identZaehler, QueryScope scope)
{
    const QString cacheKey = QStringLiteral("gueltigerZeitraum_") + identZaehler;
    // Checked before any request, so while offline the service is never asked.
    if (!m_link.context().connectivity->isConnected()) {
        // Offline nothing is sent; the period the service gave last time bounds the picker.
        co_return cachedValidPeriod(cacheKey);
    }
    PeriodAnswer answer = co_await askValidPeriod(identZaehler, std::move(scope));
    if (answer.reached) {
        co_return std::move(answer.period);
    }
    // The service could not be asked: the period it gave last time still bounds the picker.
    co_return cachedValidPeriod(cacheKey);
}

// Reports only whether a fresh period was obtained and cached; it never falls back to the cache,
// and it returns false when offline.
QCoro::Task<bool> ListQueries::refreshValidPeriod(QString identZaehler, QueryScope scope)
{
    if (!m_link.context().connectivity->isConnected()) {
        co_return false;
    }
    const PeriodAnswer answer = co_await askValidPeriod(identZaehler, std::move(scope));
    co_return answer.period.has_value();
}

namespace {
// "Von" or "Bis" of a valid period; "" when absent or not a text.
QString periodText(const nlohmann::ordered_json& period, const char* key)
{
    const auto it = period.find(key);
    return it != period.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                 : QString();
}
} // namespace

// Parses the cached Von and Bis as dd.MM.yyyy dates. If either is missing, empty or unparsable,
// the result is nullopt.
std::optional<std::pair<QDate, QDate>> ListQueries::knownValidPeriod(const QString& identZaehler)
{
    const auto period = cachedValidPeriod(QStringLiteral("gueltigerZeitraum_") + identZaehler);
    if (!period) {
        return std::nullopt;
    }
    const QString format = QStringLiteral("dd.MM.yyyy");
    const QDate von = QDate::fromString(periodText(*period, "Von"), format);
    const QDate bis = QDate::fromString(periodText(*period, "Bis"), format);
    if (!von.isValid() || !bis.isValid()) {
        return std::nullopt;
    }
    return std::pair(von, bis);
}

// Stores only the two texts as a StoreMap, not the JSON. A missing or non-text key is stored as an
// empty text, which knownValidPeriod later treats as no period. A store error is only logged.
void ListQueries::keepValidPeriod(const QString& cacheKey, const nlohmann::ordered_json& period)
{
    try {
        m_link.context()
            .store->keyedBox(BoxNames::cacheBoxName)
            .put(cacheKey,
                 StoreMap{{"Von", periodText(period, "Von")}, {"Bis", periodText(period, "Bis")}});
    } catch (const std::exception& error) {
        qWarning().noquote() << "Valid period not cached:" << error.what();
    }
}

// Returns an object holding whichever of Von and Bis are stored as text. A stored value that is
// not a map gives nullopt, and a map holding neither key gives an empty object.
std::optional<nlohmann::ordered_json> ListQueries::cachedValidPeriod(const QString& cacheKey)
{
    try {
        const auto stored = m_link.context().store->keyedBox(BoxNames::cacheBoxName).get(cacheKey);
        if (!stored || !stored->as<StoreMap>()) {
            return std::nullopt;
        }
        nlohmann::ordered_json period = nlohmann::ordered_json::object();
        for (const char* key : {"Von", "Bis"}) {
            const StoreValue* value = stored->find(QString::fromLatin1(key));
            if (value && value->as<QString>()) {
                period[key] = value->as<QString>()->toStdString();
            }
        }
        qInfo().noquote() << "Valid period from the cache:" << cacheKey;
        return period;
    } catch (const std::exception& error) {
        qWarning().noquote() << "Cached valid period not read:" << error.what();
        return std::nullopt;
    }
}

// Returns the GUID with true, or a text with false: "offline" when the session check, the request
// or the parse failed, and otherwise the service's message.
QCoro::Task<std::pair<QString, bool>> ListQueries::lsGUID(QString lsNr)
{
    nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    body["LSNr"] = lsNr.toStdString();
    if (!co_await m_session.checkConnection()) {
        co_return std::pair{QStringLiteral("offline"), false};
    }
    const HttpResponse response =
        co_await m_link.http().postJson(m_link.endpoint("/LS/GUID"), body);
    try {
        if (!response.answered()) {
            throw JsonDecodeError(response.error.toStdString());
        }
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        const auto guid = answer.value();
        // All three must hold; a success without a value yields the service's message with false.
        if (ServiceAnswer::accepted(response.status) && answer.success() && guid) {
            co_return std::pair{*guid, true};
        }
        co_return std::pair{answer.message(), false};
    } catch (const std::exception& error) {
        logFailure("Exception getLSGUID! : ", QString::fromUtf8(error.what()), Q_FUNC_INFO);
        co_return std::pair{QStringLiteral("offline"), false};
    }
}

// Unlike the other queries, the body carries only the ID and no session fields. Returns nullopt
// when the session check fails, when the service refuses, or when anything throws.
QCoro::Task<std::optional<DatenpunktResponse>> ListQueries::getDatenpunkt(QString id)
{
    if (!co_await m_session.checkConnection()) {
        co_return std::nullopt;
    }
    nlohmann::ordered_json body;
    body["ID"] = id.toStdString();
    const HttpResponse response =
        co_await m_link.http().postJson(m_link.endpoint("/box/datenpunkt"), body);
    try {
        if (!response.answered()) {
            throw JsonDecodeError(response.error.toStdString());
        }
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        if (ServiceAnswer::accepted(response.status) && answer.success()) {
            // A throw from DatenpunktResponse::fromJson is caught below and turns into nullopt
            // after logging.
            co_return DatenpunktResponse::fromJson(answer.json());
        }
    } catch (const std::exception& error) {
        logFailure("Exception getDatenpunkt! : ", QString::fromUtf8(error.what()), Q_FUNC_INFO);
    }
    co_return std::nullopt;
}
