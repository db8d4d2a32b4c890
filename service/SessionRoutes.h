#pragma once

#include "HttpReply.h"

#include <functional>

class LoginThrottle;
class PasswordCheck;
class ServiceServer;
class SessionGuard;
class SessionTable;
class UserDirectory;
struct ServiceOptions;
struct ServiceRequest;

// Login (PIN logins throttled per client, password logins per login name, the credential
// checked on a worker thread), session check and end, minimum version and the account record.
class SessionRoutes
{
public:
    struct Throttles
    {
        LoginThrottle& pinLogins;      // per peer address
        LoginThrottle& passwordLogins; // per login name
    };

    SessionRoutes(const UserDirectory& users, SessionTable& sessions, const SessionGuard& guard,
                  Throttles throttles, PasswordCheck& check, const ServiceOptions& options);

    void registerOn(ServiceServer& server);

private:
    void requestSession(const ServiceRequest& request,
                        const std::function<void(HttpReply)>& done) const;
    HttpReply checkSession(const ServiceRequest& request) const;
    HttpReply deleteSession(const ServiceRequest& request) const;
    HttpReply minVersion() const;
    HttpReply account(const ServiceRequest& request) const;

    const UserDirectory& m_users;
    SessionTable& m_sessions;
    const SessionGuard& m_guard;
    Throttles m_throttles;
    PasswordCheck& m_check;
    const ServiceOptions& m_options;
};
