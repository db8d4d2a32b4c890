/*
 * Serves the session endpoints over a shared user directory, session table and session guard.
 * registerOn binds each path to a member. RequestSession is the only asynchronous route, because
 * its credential check finishes in a callback from PasswordCheck; the other routes answer at once.
 * A login picks one of two throttles and counts the attempt as failed before checking it. On
 * success it opens a session in SessionTable and withdraws that count. CheckSession, DeleteSession
 * and Objekt ask SessionGuard first and send its no-session reply when it refuses.
 */
#include "SessionRoutes.h"

#include "JsonFields.h"
#include "LoginThrottle.h"
#include "PasswordCheck.h"
#include "ServiceOptions.h"
#include "ServiceServer.h"
#include "SessionGuard.h"
#include "SessionTable.h"
#include "UserDirectory.h"

SessionRoutes::SessionRoutes(const UserDirectory& users, SessionTable& sessions,
                             const SessionGuard& guard, Throttles throttles, PasswordCheck& check,
                             const ServiceOptions& options)
    : m_users(users), m_sessions(sessions), m_guard(guard), m_throttles(throttles), m_check(check),
      m_options(options)
{}

void SessionRoutes::registerOn(ServiceServer& server)
{
    using M = ServiceServer::Method;
    using B = ServiceServer::Body;
    // Registered with routeAsync, so the reply goes out whenever done runs, which can be after
    // this handler has returned.
    server.routeAsync(M::Post, QStringLiteral("/Session/RequestSession"), B::Json,
                      [this](const ServiceRequest& r, std::function<void(HttpReply)> done) {
                          requestSession(r, done);
                      });
    server.route(M::Post, QStringLiteral("/Session/CheckSession"), B::Json,
                 [this](const ServiceRequest& r) { return checkSession(r); });
    server.route(M::Post, QStringLiteral("/Session/DeleteSession"), B::Json,
                 [this](const ServiceRequest& r) { return deleteSession(r); });
    server.route(M::Get, QStringLiteral("/app/MinVersion"), B::None,
                 [this](const ServiceRequest&) { return minVersion(); });
    server.route(M::Post, QStringLiteral("/Login/Objekt"), B::Json,
                 [this](const ServiceRequest& r) { return account(r); });
}

void SessionRoutes::requestSession(const ServiceRequest& request,
                                   const std::function<void(HttpReply)>& done) const
{
    // An unknown application is refused like a failed authentication of the client itself.
    if (JsonFields::string(request.json, "Id") != m_options.applicationId) {
        done(HttpReply::failure("Unbekannte Anwendung.", 401));
        return;
    }
    const auto login = JsonFields::string(request.json, "Login");
    // A missing Login field gives an empty name here, and the credential lookup below is skipped
    // for it.
    const QString name = login.value_or(QString()).trimmed();
    // A PIN login sends an empty password; null is taken the same way.
    const QString password = JsonFields::string(request.json, "Passwort").value_or(QString());
    const bool pinLogin = password.isEmpty();
    // PIN logins are throttled per peer address because a PIN names no user. Password logins are
    // throttled per trimmed login name, so failures on one name do not slow down other names.
    LoginThrottle& throttle = pinLogin ? m_throttles.pinLogins : m_throttles.passwordLogins;
    const QString key =
        pinLogin ? LoginThrottle::addressKey(request.peer) : LoginThrottle::loginKey(name);
    const auto wait = throttle.waitFor(key);
    if (wait.count() > 0) {
        // The remaining milliseconds are rounded up to whole seconds: 1500 ms reads as 2 s and
        // 1000 ms as 1 s, so the text never says 0 s while a wait is left.
        const std::string seconds = std::to_string((wait.count() + 999) / 1000);
        done(HttpReply::failure(pinLogin ? "Zu viele fehlgeschlagene PIN-Anmeldungen. Bitte in " +
                                               seconds + " s erneut versuchen."
                                         : "Zu viele fehlgeschlagene Anmeldungen mit diesem "
                                           "Benutzernamen. Bitte in " +
                                               seconds + " s erneut versuchen."));
        return;
    }
    // The attempt is counted as failed before verification starts, so requests arriving while the
    // check is still running already see it. A success later withdraws exactly this attempt.
    const auto attempt = throttle.recordFailure(key);
    // With no Login field the check runs against an empty credential list.
    const auto credentials =
        login ? m_users.credentialsFor(name, password) : QList<StoredCredential>();
    // The callback copies key, name and done, because the done it receives is a parameter of the
    // registerOn lambda and is gone once that lambda returns. throttle refers to one of the
    // LoginThrottle objects that the Throttles pair names.
    m_check.verify(
        UserDirectory::secretOf(password, name), credentials,
        [this, &throttle, key, attempt, name, done](std::optional<qint64> userId) {
            // A failed check leaves the recorded failure in place, so it counts toward the next
            // wait.
            if (!userId) {
                done(HttpReply::failure(
                    "Anmeldung fehlgeschlagen: Benutzername oder Passwort falsch."));
                return;
            }
            throttle.withdraw(key, attempt);
            // The new session id becomes the value of the success reply.
            done(HttpReply::success({}, JsonFields::utf8(m_sessions.open(*userId, name))));
        });
}

HttpReply SessionRoutes::checkSession(const ServiceRequest& request) const
{
    // Only whether the guard accepts matters here; the user it returns is discarded.
    return m_guard.check(request.json, "Login") ? HttpReply::success() : SessionGuard::noSession();
}

HttpReply SessionRoutes::deleteSession(const ServiceRequest& request) const
{
    if (!m_guard.check(request.json, "Login"))
        return SessionGuard::noSession();
    m_sessions.close(*JsonFields::string(request.json, "SessionId"));
    // The result of close is ignored, so the reply is the same whether or not the session was
    // still open.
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
    // This route reads the login from "Loginname", unlike the session routes above, which read
    // "Login".
    const auto user = m_guard.check(request.json, "Loginname");
    if (!user)
        return SessionGuard::noSession();
    auto answer = HttpReply::envelope(true);
    // account yields JSON null when no user row has this id.
    answer["Login"] = m_users.account(user->userId);
    return HttpReply::json(answer);
}
