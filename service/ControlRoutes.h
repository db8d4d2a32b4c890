#pragma once

#include "HttpReply.h"

class FaultInjector;
class PasswordCheck;
class ReadingLedger;
class RequestJournal;
class ServiceServer;
class SessionTable;
class UploadRoutes;
struct ServiceRequest;

// The test API under "/__": faults, session expiry, read-back of what was stored and a latch
// that holds password checks. ServiceServer admits only loopback peers with the control token.
class ControlRoutes
{
public:
    ControlRoutes(FaultInjector& faults, SessionTable& sessions, const ReadingLedger& ledger,
                  RequestJournal& journal, const UploadRoutes& uploads, PasswordCheck& check);

    void registerOn(ServiceServer& server);

private:
    HttpReply setFaults(const ServiceRequest& request);

    FaultInjector& m_faults;
    SessionTable& m_sessions;
    const ReadingLedger& m_ledger;
    RequestJournal& m_journal;
    const UploadRoutes& m_uploads;
    PasswordCheck& m_check;
};
