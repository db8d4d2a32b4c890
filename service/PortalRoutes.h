#pragma once

#include "HttpReply.h"

#include <QString>

class ServiceDatabase;
class ServiceServer;
struct ServiceRequest;

// "/portal/verbrauch/<login>": a stand-in for the tenants' consumption portal, an HTML page
// with the login name and the yearly consumption of the meters in the tenant's flat. The
// application's consumption view shows it in its web view. No session: the real portal has
// its own login, which the stand-in leaves out. The page keeps its top free, since the
// application's app bar lies over it.
class PortalRoutes
{
public:
    explicit PortalRoutes(const ServiceDatabase& db);

    void registerOn(ServiceServer& server);

    static constexpr const char* prefix = "/portal/verbrauch";

private:
    HttpReply page(const ServiceRequest& request) const;
    // The table rows of the login's flat; empty for anyone who is not a tenant.
    QString consumptionRows(const QString& login) const;

    const ServiceDatabase& m_db;
};
