// List queries with their cache in the local store, and the uncached property queries.
#include "ListQueries.h"

#include "completion/DetermineState.h"
#include "json/JsonDecodeError.h"
#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "preferences/SharedPref.h"
#include "service/FailureLog.h"
#include "service/MessageSink.h"
#include "service/ServiceAnswer.h"
#include "service/ServiceLink.h"
#include "service/SessionClient.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/LocalStore.h"
#include "system/Connectivity.h"

#include <QDebug>

ListQueries::ListQueries(ServiceLink& link, SessionClient& session)
    : m_link(link), m_session(session)
{}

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

template <class T>
QCoro::Task<std::shared_ptr<T>> ListQueries::helperListResponse(nlohmann::ordered_json body,
                                                                QString key, QUrl url,
                                                                ListKind kind, bool refresh)
{
    KeyedBox* cache = nullptr;
    try {
        cache = &m_link.context().store->keyedBox(BoxNames::cacheBoxName);
        const bool cached = cache->getRecord<T>(key) != nullptr;
        const bool online = co_await m_session.checkConnection();
        if (online && (!cached || refresh)) {
            const HttpResponse response = co_await m_link.http().postJson(url, body);
            if (!response.answered()) {
                throw JsonDecodeError(response.error.toStdString());
            }
            const ServiceAnswer answer = ServiceAnswer::parse(response.body);
            if (!answer.success()) {
                if (answer.intValue() == -10) {
                    m_link.context().messages->showInfoToast(answer.message());
                    if constexpr (std::is_same_v<T, LSResponse>) {
                        co_return std::make_shared<LSResponse>(LSResponse{{}, "over1000"});
                    }
                } else {
                    m_link.context().messages->showErrorToast(answer.message());
                }
                co_return std::shared_ptr<T>();
            }
            // Decoded completely before anything is stored: a bad answer leaves the cache alone.
            auto fresh = std::make_shared<T>(T::fromJson(answer.json()));
            cache->putRecord(key, fresh);
        }
    } catch (const std::exception& error) {
        logOffline(QString::fromUtf8(error.what()));
        try {
            co_return cache ? cache->getRecord<T>(key) : std::shared_ptr<T>();
        } catch (const std::exception&) {
            co_return std::shared_ptr<T>();
        }
    }
    try {
        try {
            runCompletionUpdate(kind);
        } catch (const std::exception& error) {
            // The rows matter more than their marks.
            qWarning().noquote() << "Read marks not updated after the query of" << key << ":"
                                 << error.what();
        }
        co_return cache->getRecord<T>(key);
    } catch (const std::exception& error) {
        logOffline(QString::fromUtf8(error.what()));
        co_return std::shared_ptr<T>();
    }
}

QCoro::Task<std::shared_ptr<LSResponse>> ListQueries::getLSListe(QString filter, bool refresh)
{
    nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    body["Filter"] = filter.toStdString();
    const QString key = "ls_" + m_link.credentials().loginname.value_or(QString());
    co_return co_await helperListResponse<LSResponse>(body, key, m_link.endpoint("/LS/Liste"),
                                                      ListKind::LS, refresh);
}

QCoro::Task<std::shared_ptr<WohnungResponse>> ListQueries::getWohnungen(QString lsNr, bool refresh)
{
    nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    body["LSNr"] = lsNr.toStdString();
    co_return co_await helperListResponse<WohnungResponse>(
        body, "wohnung_" + lsNr, m_link.endpoint("/Wohnung/Liste"), ListKind::Wohnung, refresh);
}

QCoro::Task<std::shared_ptr<ZaehlerResponse>> ListQueries::getZaehler(QString identWohnung,
                                                                      bool refresh)
{
    nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    body["LSNr"] = m_link.preference(PrefKey::lsNr).toStdString();
    body["IdentWohnung"] = identWohnung.toStdString();
    co_return co_await helperListResponse<ZaehlerResponse>(body, "zaehler_" + identWohnung,
                                                           m_link.endpoint("/Zaehler/Liste"),
                                                           ListKind::Zaehler, refresh);
}

QCoro::Task<std::shared_ptr<LSZaehlerResponse>> ListQueries::getLSZaehler(QString lsNr,
                                                                          bool refresh)
{
    nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    body["LSNr"] = lsNr.toStdString();
    co_return co_await helperListResponse<LSZaehlerResponse>(
        body, "zaehler_" + lsNr, m_link.endpoint("/Zaehler/Liste"), ListKind::LSZaehler, refresh);
}

QCoro::Task<std::shared_ptr<ZaehlerWertResponse>>
ListQueries::readingList(QString identZaehler, QString cachePrefix, bool refresh)
{
    nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    body["LSNr"] = m_link.preference(PrefKey::lsNr).toStdString();
    body["IdentZaehler"] = identZaehler.toStdString();
    co_return co_await helperListResponse<ZaehlerWertResponse>(
        body, cachePrefix + identZaehler, m_link.readingListUrl(), ListKind::ZW, refresh);
}

QCoro::Task<std::shared_ptr<ZaehlerWertResponse>>
ListQueries::getListeZaehlerWerte(QString identZaehler, bool refresh)
{
    co_return co_await readingList(identZaehler, QStringLiteral("zaehlerWert_"), refresh);
}

QCoro::Task<std::shared_ptr<ZaehlerWertResponse>>
ListQueries::getListeZaehlerLSWerte(QString identZaehler, bool refresh)
{
    co_return co_await readingList(identZaehler, QStringLiteral("zaehlerLSWert_"), refresh);
}

QCoro::Task<std::optional<nlohmann::ordered_json>>
ListQueries::getGueltigerZeitraum(QString identZaehler)
{
    nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    body["LSNr"] = m_link.preference(PrefKey::lsNr).toStdString();
    body["IdentZaehler"] = identZaehler.toStdString();
    const QString cacheKey = QStringLiteral("gueltigerZeitraum_") + identZaehler;
    if (!m_link.context().connectivity->isConnected()) {
        // Offline nothing is sent; the period the service gave last time bounds the picker.
        co_return cachedValidPeriod(cacheKey);
    }
    const HttpResponse response = co_await m_link.http().postJson(m_link.validPeriodUrl(), body);
    try {
        if (!response.answered() || response.status >= 500) {
            throw JsonDecodeError(response.error.toStdString());
        }
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        if (ServiceAnswer::accepted(response.status) && answer.success()) {
            nlohmann::ordered_json period = answer.json();
            keepValidPeriod(cacheKey, period);
            co_return period;
        }
        co_return std::nullopt;
    } catch (const std::exception& error) {
        logFailure("Exception getGueltigerZeitraum!!! : ", QString::fromUtf8(error.what()),
                   Q_FUNC_INFO);
    }
    // The service could not be asked: the period it gave last time still bounds the picker.
    co_return cachedValidPeriod(cacheKey);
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
        if (ServiceAnswer::accepted(response.status) && answer.success() && guid) {
            co_return std::pair{*guid, true};
        }
        co_return std::pair{answer.message(), false};
    } catch (const std::exception& error) {
        logFailure("Exception getLSGUID! : ", QString::fromUtf8(error.what()), Q_FUNC_INFO);
        co_return std::pair{QStringLiteral("offline"), false};
    }
}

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
            co_return DatenpunktResponse::fromJson(answer.json());
        }
    } catch (const std::exception& error) {
        logFailure("Exception getDatenpunkt! : ", QString::fromUtf8(error.what()), Q_FUNC_INFO);
    }
    co_return std::nullopt;
}
