#pragma once

#include "service/RepositoryContext.h"
#include "service/ServiceHttp.h"

#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>
#include <optional>

// What the parts of the service client share for one use: the context, one HTTP client, the
// credentials as the preferences hold them, and the endpoints of the opened meter view.
class ServiceLink
{
public:
    struct Credentials
    {
        std::optional<QString> sessionId;
        std::optional<QString> loginname;
    };

    explicit ServiceLink(const RepositoryContext& context);

    const RepositoryContext& context() const { return m_context; }
    ServiceHttp& http() { return m_http; }

    // The endpoints of a view chosen by the caller instead of the one opened at construction:
    // an event sent for one view must not be answered from the other.
    void setZaehlerView(bool isZaehler);
    bool isZaehlerView() const { return m_isZaehlerView; }
    const QUrl& readingListUrl() const { return m_readingListUrl; }
    const QUrl& validPeriodUrl() const { return m_validPeriodUrl; }
    QUrl saveEndpoint(bool isZaehler) const;

    QUrl endpoint(const QString& path) const;
    QString preference(const char* key) const;
    Credentials credentials() const;
    QString currentSessionId() const;
    // The login and session fields every session request carries; `loginKey` names the login.
    nlohmann::ordered_json sessionBody(const char* loginKey) const;

private:
    RepositoryContext m_context;
    ServiceHttp m_http;
    bool m_isZaehlerView = false;
    QUrl m_readingListUrl;
    QUrl m_validPeriodUrl;
};
