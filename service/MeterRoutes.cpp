/*
 * Registers the meter endpoints on ServiceServer and answers them. Each handler first checks the
 * session named by the body's "Loginname" and stops with noSession when it fails. It then resolves
 * the property or the meter through the catalog or MeterAccess, and adds its data to a success
 * envelope. The route lambdas capture this, so this object has to outlive the server's routes.
 */
#include "MeterRoutes.h"

#include "JsonFields.h"
#include "MeterAccess.h"
#include "PropertyCatalog.h"
#include "ReadingLedger.h"
#include "ServiceServer.h"
#include "SessionGuard.h"

MeterRoutes::MeterRoutes(const PropertyCatalog& catalog, const ReadingLedger& ledger,
                         const MeterAccess& access, const SessionGuard& guard)
    : m_catalog(catalog), m_ledger(ledger), m_access(access), m_guard(guard)
{}

void MeterRoutes::registerOn(ServiceServer& server)
{
    using M = ServiceServer::Method;
    using B = ServiceServer::Body;
    server.route(M::Post, QStringLiteral("/Zaehler/Liste"), B::Json,
                 [this](const ServiceRequest& r) { return meterList(r); });
    // Registers two pairs of routes. The flat family gets "/Verbrauch/ListeZaehlerwert" and
    // "/Verbrauch/GueltigerZeitraum", and the property family gets "ListeZaehlerLSwert" and
    // "GueltigerZeitraumLS".
    for (const bool propertyMeter : {false, true}) {
        const QString suffix = propertyMeter ? QStringLiteral("LS") : QString();
        server.route(M::Post, QStringLiteral("/Verbrauch/ListeZaehler%1wert").arg(suffix), B::Json,
                     [this, propertyMeter](const ServiceRequest& r) {
                         return readingList(r, propertyMeter);
                     });
        server.route(M::Post, QStringLiteral("/Verbrauch/GueltigerZeitraum%1").arg(suffix), B::Json,
                     [this, propertyMeter](const ServiceRequest& r) {
                         return validPeriod(r, propertyMeter);
                     });
    }
}

HttpReply MeterRoutes::meterList(const ServiceRequest& request) const
{
    // No catalog lookup is made before the session is confirmed.
    const auto user = m_guard.check(request.json, "Loginname");
    if (!user)
        return SessionGuard::noSession();
    const auto property = m_catalog.requestedProperty(user->userId, request.json);
    if (!property)
        return HttpReply::failure("Liegenschaft nicht gefunden.");

    // With a flat the answer lists its meters, without one the property's own meters.
    auto answer = HttpReply::envelope(true);
    // An IdentWohnung that is not a string counts as absent, so the property's own meters are
    // listed.
    const auto flatIdent = JsonFields::string(request.json, "IdentWohnung");
    if (!flatIdent) {
        answer["ZaehlerLS"] = m_catalog.propertyMeters(property->id);
        return HttpReply::json(answer);
    }
    const auto flatId = m_catalog.flat(*property, *flatIdent);
    if (!flatId)
        return HttpReply::failure("Wohnung nicht gefunden.");
    answer["Zaehler"] = m_catalog.flatMeters(*flatId);
    return HttpReply::json(answer);
}

HttpReply MeterRoutes::readingList(const ServiceRequest& request, bool propertyMeter) const
{
    const auto user = m_guard.check(request.json, "Loginname");
    if (!user)
        return SessionGuard::noSession();
    const auto found = m_access.resolve(*user, request.json, propertyMeter);
    if (!found.meter)
        return found.refusal;
    auto answer = HttpReply::envelope(true);
    // Only reached for a meter that MeterAccess matched to this user, property and family.
    answer["Zaehlerwert"] = m_ledger.list(found.meter->id);
    return HttpReply::json(answer);
}

HttpReply MeterRoutes::validPeriod(const ServiceRequest& request, bool propertyMeter) const
{
    const auto user = m_guard.check(request.json, "Loginname");
    if (!user)
        return SessionGuard::noSession();
    const auto found = m_access.resolve(*user, request.json, propertyMeter);
    if (!found.meter)
        return found.refusal;
    // Day, month and four-digit year; a null QDate gives an empty string.
    const QString format = QStringLiteral("dd.MM.yyyy");
    auto answer = HttpReply::envelope(true);
    answer["Von"] = JsonFields::utf8(found.meter->property.validVon.toString(format));
    answer["Bis"] = JsonFields::utf8(found.meter->property.validBis.toString(format));
    return HttpReply::json(answer);
}
