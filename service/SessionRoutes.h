#pragma once

#include "HttpReply.h"

class LoginThrottle;
class ServiceServer;
class SessionGuard;
class SessionTable;
class UserDirectory;
struct ServiceOptions;
struct ServiceRequest;

// Login (PIN logins throttled per client), session check and end, minimum version and the
// account record.
class SessionRoutes
{
public:
    SessionRoutes(const UserDirectory& users, SessionTable& sessions, const SessionGuard& guard,
                  LoginThrottle& pinLogins, const ServiceOptions& options);

    void registerOn(ServiceServer& server);

private:
    HttpReply requestSession(const ServiceRequest& request) const;
    HttpReply checkSession(const ServiceRequest& request) const;
    HttpReply deleteSession(const ServiceRequest& request) const;
    HttpReply minVersion() const;
    HttpReply account(const ServiceRequest& request) const;

    const UserDirectory& m_users;
    SessionTable& m_sessions;
    const SessionGuard& m_guard;
    LoginThrottle& m_pinLogins;
    const ServiceOptions& m_options;
};
