/*
 * Declares the handlers for property lists, flat lists, a property's GUID and its data points,
 * which are registered on the server.
 */
#pragma once

#include "HttpReply.h"

class PropertyCatalog;
class ServiceServer;
class SessionGuard;
struct ServiceOptions;
struct ServiceRequest;

// Property list, flat list, a property's GUID and its data points.
class PropertyRoutes
{
public:
    PropertyRoutes(const PropertyCatalog& catalog, const SessionGuard& guard,
                   const ServiceOptions& options);

    void registerOn(ServiceServer& server);

private:
    HttpReply propertyList(const ServiceRequest& request) const;
    HttpReply flatList(const ServiceRequest& request) const;
    HttpReply guid(const ServiceRequest& request) const;
    HttpReply dataPoints(const ServiceRequest& request) const;

    // Held by reference: the catalog, guard and options must outlive this object and any server it
    // registered on.
    const PropertyCatalog& m_catalog;
    const SessionGuard& m_guard;
    const ServiceOptions& m_options;
};
