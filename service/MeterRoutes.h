#pragma once

#include "HttpReply.h"

class MeterAccess;
class PropertyCatalog;
class ReadingLedger;
class ServiceServer;
class SessionGuard;
struct ServiceRequest;

// Meter lists, reading lists and the valid reading period, each for flat meters and for
// the property's own meters.
class MeterRoutes
{
public:
    MeterRoutes(const PropertyCatalog& catalog, const ReadingLedger& ledger,
                const MeterAccess& access, const SessionGuard& guard);

    void registerOn(ServiceServer& server);

private:
    HttpReply meterList(const ServiceRequest& request) const;
    HttpReply readingList(const ServiceRequest& request, bool propertyMeter) const;
    HttpReply validPeriod(const ServiceRequest& request, bool propertyMeter) const;

    const PropertyCatalog& m_catalog;
    const ReadingLedger& m_ledger;
    const MeterAccess& m_access;
    const SessionGuard& m_guard;
};
