/*
 * Binds four POST routes with JSON bodies to handlers. Three of them first check the session
 * through the guard for the body's "Loginname" and then resolve the property through the catalog.
 * The data point route admits by GUID alone. Answers are wrapped in the reply envelope or returned
 * as failures.
 */
#include "PropertyRoutes.h"

#include "JsonFields.h"
#include "PropertyCatalog.h"
#include "ServiceOptions.h"
#include "ServiceServer.h"
#include "SessionGuard.h"

PropertyRoutes::PropertyRoutes(const PropertyCatalog& catalog, const SessionGuard& guard,
                               const ServiceOptions& options)
    : m_catalog(catalog), m_guard(guard), m_options(options)
{}

void PropertyRoutes::registerOn(ServiceServer& server)
{
    using M = ServiceServer::Method;
    using B = ServiceServer::Body;
    server.route(M::Post, QStringLiteral("/LS/Liste"), B::Json,
                 [this](const ServiceRequest& r) { return propertyList(r); });
    server.route(M::Post, QStringLiteral("/Wohnung/Liste"), B::Json,
                 [this](const ServiceRequest& r) { return flatList(r); });
    server.route(M::Post, QStringLiteral("/LS/GUID"), B::Json,
                 [this](const ServiceRequest& r) { return guid(r); });
    server.route(M::Post, QStringLiteral("/box/datenpunkt"), B::Json,
                 [this](const ServiceRequest& r) { return dataPoints(r); });
}

HttpReply PropertyRoutes::propertyList(const ServiceRequest& request) const
{
    const auto user = m_guard.check(request.json, "Loginname");
    if (!user)
        return SessionGuard::noSession();
    const QString filter = JsonFields::string(request.json, "Filter").value_or(QString());
    int count = 0;
    const auto list =
        m_catalog.propertyList(user->userId, filter, m_options.propertyListLimit, &count);
    // Too many matches is reported as a failure with HTTP status 200 and code -10, and the message
    // quotes the full count from the catalog.
    if (!list) {
        return HttpReply::failure(
            JsonFields::utf8(QStringLiteral("Zu viele Liegenschaften gefunden (%1). Bitte grenzen "
                                            "Sie die Suche ein.")
                                 .arg(count)),
            200, -10);
    }
    auto answer = HttpReply::envelope(true);
    answer["LS"] = *list;
    return HttpReply::json(answer);
}

HttpReply PropertyRoutes::flatList(const ServiceRequest& request) const
{
    const auto user = m_guard.check(request.json, "Loginname");
    if (!user)
        return SessionGuard::noSession();
    // The catalog looks the property up within the user's access, so another user's number answers
    // "not found" too.
    const auto property = m_catalog.requestedProperty(user->userId, request.json);
    if (!property)
        return HttpReply::failure("Liegenschaft nicht gefunden.");
    auto answer = HttpReply::envelope(true);
    answer["wohnung"] = m_catalog.flats(property->id);
    return HttpReply::json(answer);
}

HttpReply PropertyRoutes::guid(const ServiceRequest& request) const
{
    const auto user = m_guard.check(request.json, "Loginname");
    if (!user)
        return SessionGuard::noSession();
    const auto property = m_catalog.requestedProperty(user->userId, request.json);
    if (!property)
        return HttpReply::failure("Liegenschaft nicht gefunden.");
    // The GUID goes back as the success message text.
    return HttpReply::success({}, JsonFields::utf8(property->guid));
}

HttpReply PropertyRoutes::dataPoints(const ServiceRequest& request) const
{
    // The body carries only the GUID; knowing it is what admits the caller.
    const auto id = JsonFields::string(request.json, "ID");
    // A missing ID gives the same answer as an unknown one. Surrounding blanks are trimmed before
    // the lookup.
    const auto list = id ? m_catalog.dataPoints(id->trimmed()) : std::nullopt;
    if (!list)
        return HttpReply::failure("Unbekannte ID.");
    auto answer = HttpReply::envelope(true);
    answer["Datenpunkte"] = *list;
    return HttpReply::json(answer);
}
