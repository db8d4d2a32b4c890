/*
 * Declares the write routes. They hold only references to the catalog, ledger, meter access and
 * guard, so all four must outlive the routes.
 */
#pragma once

#include "HttpReply.h"

class MeterAccess;
class PropertyCatalog;
class ReadingLedger;
class ServiceServer;
class SessionGuard;
struct ServiceRequest;

// Saving and deleting readings, and the take-over of a property's readings into billing.
class WriteRoutes
{
public:
    WriteRoutes(const PropertyCatalog& catalog, ReadingLedger& ledger, const MeterAccess& access,
                const SessionGuard& guard);

    void registerOn(ServiceServer& server);

private:
    // propertyMeter is true for the LS save route.
    HttpReply save(const ServiceRequest& request, bool propertyMeter) const;
    HttpReply takeOver(const ServiceRequest& request) const;

    const PropertyCatalog& m_catalog;
    ReadingLedger& m_ledger;
    const MeterAccess& m_access;
    const SessionGuard& m_guard;
};
