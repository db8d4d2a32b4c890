/*
 * Holds the shared context and HTTP client of one service use and turns settings and preferences
 * into request parts. Endpoint URLs are built on the main address, and credentials are read afresh
 * from the preferences on each call.
 */
#include "ServiceLink.h"

#include "common/SystemClock.h"
#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"

namespace {
nlohmann::ordered_json jsonText(const std::optional<QString>& text)
{
    return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json();
}
} // namespace

ServiceLink::ServiceLink(const RepositoryContext& context)
    : m_context(context), m_http(*context.network, context.settings, SystemClock::instance())
{
    // Without the callback, the flat view's endpoints are used.
    setZaehlerView(context.isZaehlerView ? context.isZaehlerView() : false);
}

void ServiceLink::setZaehlerView(bool isZaehler)
{
    m_isZaehlerView = isZaehler;
    // Both URLs switch together, so lists and valid periods always come from the same view.
    m_readingListUrl =
        endpoint(isZaehler ? "/Verbrauch/ListeZaehlerwert" : "/Verbrauch/ListeZaehlerLSwert");
    m_validPeriodUrl =
        endpoint(isZaehler ? "/Verbrauch/GueltigerZeitraum" : "/Verbrauch/GueltigerZeitraumLS");
}

QUrl ServiceLink::saveEndpoint(bool isZaehler) const
{
    return endpoint(isZaehler ? "/Verbrauch/SpeichernZaehlerwert"
                              : "/Verbrauch/SpeichernZaehlerLSwert");
}

QUrl ServiceLink::endpoint(const QString& path) const
{
    return QUrl(m_context.settings.mainUrl + path);
}

QString ServiceLink::preference(const char* key) const
{
    return m_context.preferences->string(key).value_or(QString());
}

ServiceLink::Credentials ServiceLink::credentials() const
{
    return {m_context.preferences->string(PrefKey::sessionId),
            m_context.preferences->string(PrefKey::loginname)};
}

QString ServiceLink::currentSessionId() const
{
    return preference(PrefKey::sessionId);
}

nlohmann::ordered_json ServiceLink::sessionBody(const char* loginKey) const
{
    const Credentials current = credentials();
    nlohmann::ordered_json body;
    // An absent credential is sent as JSON null, not as an empty text.
    body[loginKey] = jsonText(current.loginname);
    body["SessionId"] = jsonText(current.sessionId);
    return body;
}
