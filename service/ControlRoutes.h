#pragma once

#include "HttpReply.h"

class FaultInjector;
class ReadingLedger;
class RequestJournal;
class ServiceServer;
class SessionTable;
class UploadRoutes;
struct ServiceRequest;

// The test API under "/__": faults, session expiry and read-back of what was stored.
// ServiceServer admits only loopback peers (and the control token when one is set).
class ControlRoutes
{
public:
    ControlRoutes(FaultInjector& faults, SessionTable& sessions, const ReadingLedger& ledger,
                  RequestJournal& journal, const UploadRoutes& uploads);

    void registerOn(ServiceServer& server);

private:
    HttpReply setFaults(const ServiceRequest& request);

    FaultInjector& m_faults;
    SessionTable& m_sessions;
    const ReadingLedger& m_ledger;
    RequestJournal& m_journal;
    const UploadRoutes& m_uploads;
};
