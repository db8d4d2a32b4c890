#include "SessionRoutes.h"

#include "JsonFields.h"
#include "LoginThrottle.h"
#include "ServiceOptions.h"
#include "ServiceServer.h"
#include "SessionGuard.h"
#include "SessionTable.h"
#include "UserDirectory.h"

SessionRoutes::SessionRoutes(const UserDirectory& users, SessionTable& sessions,
                             const SessionGuard& guard, LoginThrottle& pinLogins,
                             const ServiceOptions& options)
    : m_users(users), m_sessions(sessions), m_guard(guard), m_pinLogins(pinLogins),
      m_options(options)
{}

void SessionRoutes::registerOn(ServiceServer& server)
{
    using M = ServiceServer::Method;
    using B = ServiceServer::Body;
    server.route(M::Post, QStringLiteral("/Session/RequestSession"), B::Json,
                 [this](const ServiceRequest& r) { return requestSession(r); });
    server.route(M::Post, QStringLiteral("/Session/CheckSession"), B::Json,
                 [this](const ServiceRequest& r) { return checkSession(r); });
    server.route(M::Post, QStringLiteral("/Session/DeleteSession"), B::Json,
                 [this](const ServiceRequest& r) { return deleteSession(r); });
    server.route(M::Get, QStringLiteral("/app/MinVersion"), B::None,
                 [this](const ServiceRequest&) { return minVersion(); });
    server.route(M::Post, QStringLiteral("/Login/Objekt"), B::Json,
                 [this](const ServiceRequest& r) { return account(r); });
}

HttpReply SessionRoutes::requestSession(const ServiceRequest& request) const
{
    // An unknown application is refused like a failed authentication of the client itself.
    if (JsonFields::string(request.json, "Id") != m_options.applicationId)
        return HttpReply::failure("Unbekannte Anwendung.", 401);
    const auto login = JsonFields::string(request.json, "Login");
    // A PIN login sends an empty password; null is taken the same way.
    const QString password = JsonFields::string(request.json, "Passwort").value_or(QString());
    const bool pinLogin = password.isEmpty();
    if (pinLogin) {
        const auto wait = m_pinLogins.waitFor(request.peer);
        if (wait.count() > 0) {
            const auto seconds = (wait.count() + 999) / 1000;
            return HttpReply::failure("Zu viele fehlgeschlagene PIN-Anmeldungen. Bitte in " +
                                      std::to_string(seconds) + " s erneut versuchen.");
        }
    }
    const auto userId =
        login ? m_users.authenticate(login->trimmed(), password) : std::optional<qint64>();
    if (!userId) {
        if (pinLogin)
            m_pinLogins.recordFailure(request.peer);
        return HttpReply::failure("Anmeldung fehlgeschlagen: Benutzername oder Passwort falsch.");
    }
    return HttpReply::success({}, JsonFields::utf8(m_sessions.open(*userId, login->trimmed())));
}

HttpReply SessionRoutes::checkSession(const ServiceRequest& request) const
{
    return m_guard.check(request.json, "Login") ? HttpReply::success() : SessionGuard::noSession();
}

HttpReply SessionRoutes::deleteSession(const ServiceRequest& request) const
{
    if (!m_guard.check(request.json, "Login"))
        return SessionGuard::noSession();
    m_sessions.close(*JsonFields::string(request.json, "SessionId"));
    return HttpReply::success("Sitzung beendet.");
}

HttpReply SessionRoutes::minVersion() const
{
    auto answer = HttpReply::envelope(true);
    answer["MinVersion"] = m_options.minVersion;
    return HttpReply::json(answer);
}

HttpReply SessionRoutes::account(const ServiceRequest& request) const
{
    const auto user = m_guard.check(request.json, "Loginname");
    if (!user)
        return SessionGuard::noSession();
    auto answer = HttpReply::envelope(true);
    answer["Login"] = m_users.account(user->userId);
    return HttpReply::json(answer);
}
