/*
 * Admits a request when the SessionId in its body names an open session for the login under
 * loginKey, and returns that user with rights read from the UserDirectory on every check.
 */
#include "SessionGuard.h"

#include "JsonFields.h"
#include "SessionTable.h"

SessionGuard::SessionGuard(SessionTable& sessions, const UserDirectory& users)
    : m_sessions(sessions), m_users(users)
{}

std::optional<AuthUser> SessionGuard::check(const nlohmann::ordered_json& body,
                                            const char* loginKey) const
{
    const auto id = JsonFields::string(body, "SessionId");
    const auto login = JsonFields::string(body, loginKey);
    // A missing field or an empty id fails without asking the session table.
    if (!id || !login || id->isEmpty())
        return std::nullopt;
    // The login is trimmed first, so " name " matches the session of "name".
    const auto session = m_sessions.use(*id, login->trimmed());
    if (!session)
        return std::nullopt;
    return AuthUser{session->userId, session->login, m_users.rights(session->userId)};
}

HttpReply SessionGuard::noSession()
{
    return HttpReply::failure("Check Session failed: No Session");
}
