#pragma once

#include "HttpReply.h"
#include "UserDirectory.h"

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

class SessionTable;

struct AuthUser
{
    qint64 userId = 0;
    QString login;
    UserRights rights;
};

// Admits a request by the session id and login name of its body.
class SessionGuard
{
public:
    SessionGuard(SessionTable& sessions, const UserDirectory& users);

    // The session's user when the session is open and the body names the same login.
    std::optional<AuthUser> check(const nlohmann::ordered_json& body, const char* loginKey) const;

    static HttpReply noSession();

private:
    SessionTable& m_sessions;
    const UserDirectory& m_users;
};
