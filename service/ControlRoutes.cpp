/*
 * Wires the test-only "/__" routes onto a ServiceServer. Each lambda captures this and forwards to
 * one of the injected services held by reference, so those services must outlive the routes. Read
 * routes reply with a listing envelope, action routes with a success envelope, and setFaults
 * validates every fault before storing any.
 */
#include "ControlRoutes.h"

#include "FaultInjector.h"
#include "JsonFields.h"
#include "PasswordCheck.h"
#include "ReadingLedger.h"
#include "RequestJournal.h"
#include "ServiceServer.h"
#include "SessionTable.h"
#include "UploadRoutes.h"

namespace {

// Wraps a JSON array in a success envelope with the array's length as the count, then places the
// array under key. For example, three readings give count 3 and a "readings" list of three.
HttpReply listing(const char* key, nlohmann::ordered_json list)
{
    auto answer = HttpReply::envelope(true, {}, {}, int(list.size()));
    answer[key] = std::move(list);
    return HttpReply::json(answer);
}

} // namespace

ControlRoutes::ControlRoutes(FaultInjector& faults, SessionTable& sessions,
                             const ReadingLedger& ledger, RequestJournal& journal,
                             const UploadRoutes& uploads, PasswordCheck& check)
    : m_faults(faults), m_sessions(sessions), m_ledger(ledger), m_journal(journal),
      m_uploads(uploads), m_check(check)
{}

void ControlRoutes::registerOn(ServiceServer& server)
{
    using M = ServiceServer::Method;
    using B = ServiceServer::Body;
    server.route(M::Post, QStringLiteral("/__faults"), B::Json,
                 [this](const ServiceRequest& r) { return setFaults(r); });
    server.route(M::Get, QStringLiteral("/__faults"), B::None,
                 [this](const ServiceRequest&) { return listing("faults", m_faults.describe()); });
    server.route(M::Post, QStringLiteral("/__faults/clear"), B::None,
                 [this](const ServiceRequest&) {
                     m_faults.clear();
                     return HttpReply::success();
                 });
    server.route(M::Post, QStringLiteral("/__sessions/expire"), B::None,
                 [this](const ServiceRequest&) {
                     // The reply's count is the value closeAll returns.
                     return HttpReply::success({}, {}, m_sessions.closeAll());
                 });
    server.route(M::Get, QStringLiteral("/__readings"), B::None, [this](const ServiceRequest& r) {
        // The meter query value is fully decoded before it is passed on; without the parameter, an
        // empty string is passed.
        return listing("readings", m_ledger.dump(r.query.queryItemValue(QStringLiteral("meter"),
                                                                        QUrl::FullyDecoded)));
    });
    server.route(M::Get, QStringLiteral("/__takeovers"), B::None, [this](const ServiceRequest&) {
        return listing("takeovers", m_ledger.takeOvers());
    });
    server.route(M::Get, QStringLiteral("/__uploads"), B::None,
                 [this](const ServiceRequest&) { return listing("uploads", m_uploads.uploads()); });
    server.route(M::Get, QStringLiteral("/__requests"), B::None, [this](const ServiceRequest&) {
        return listing("requests", m_journal.entries());
    });
    server.route(M::Post, QStringLiteral("/__requests/clear"), B::None,
                 [this](const ServiceRequest&) {
                     m_journal.clear();
                     return HttpReply::success();
                 });
    // While held, logins wait before their password is hashed. iValue: checks not finished;
    // "waiting": those of them at the latch.
    server.route(M::Get, QStringLiteral("/__hashing"), B::None, [this](const ServiceRequest&) {
        auto answer = HttpReply::envelope(true, {}, {}, m_check.pending());
        answer["waiting"] = m_check.latch().waiting();
        answer["held"] = m_check.latch().isHeld();
        return HttpReply::json(answer);
    });
    server.route(M::Post, QStringLiteral("/__hashing/hold"), B::None,
                 [this](const ServiceRequest&) {
                     m_check.latch().hold();
                     return HttpReply::success();
                 });
    server.route(M::Post, QStringLiteral("/__hashing/release"), B::None,
                 [this](const ServiceRequest&) {
                     m_check.latch().release();
                     return HttpReply::success();
                 });
}

HttpReply ControlRoutes::setFaults(const ServiceRequest& request)
{
    // One fault object, or {"faults": [...]}; all are checked before any is set.
    const auto& body = request.json;
    // A body of {"faults": [a, b]} gives two descriptions. An object without "faults" is itself
    // the one description, so a single fault needs no wrapper.
    const nlohmann::ordered_json descriptions =
        body.contains("faults") ? body["faults"] : nlohmann::ordered_json::array({body});
    if (!descriptions.is_array())
        return HttpReply::failure("\"faults\" must be a list", 400);
    QList<std::pair<QString, Fault>> parsed;
    // The first description that fails to parse ends the request with its error and a 400, and
    // none of the earlier descriptions is stored.
    for (const auto& description : descriptions) {
        QString error;
        auto fault = FaultInjector::parse(description, &error);
        if (!fault)
            return HttpReply::failure(JsonFields::utf8(error), 400);
        parsed.append(*fault);
    }
    // Stored only after every description has parsed, in request order.
    for (const auto& [path, fault] : parsed)
        m_faults.set(path, fault);
    // The count is the injector's size after storing, not the number of faults in this request.
    return HttpReply::success({}, {}, m_faults.size());
}
