/*
 * Handles the three write routes. Each handler first asks SessionGuard for the user and then
 * checks that user's rights. save resolves the meter through MeterAccess, validates the date and
 * value, and stores or deletes one reading in ReadingLedger. takeOver hands a whole property's
 * readings to the ledger for the user. The two save routes differ only in the propertyMeter flag
 * passed to MeterAccess.
 */
#include "WriteRoutes.h"

#include "JsonFields.h"
#include "MeterAccess.h"
#include "PropertyCatalog.h"
#include "ReadingLedger.h"
#include "ServiceServer.h"
#include "SessionGuard.h"

namespace {

const QString dateFormat = QStringLiteral("dd.MM.yyyy");

// Only the exact form "dd.MM.yyyy"; QDate alone would also take single digits.
QDate readingDate(const QString& text)
{
    const QDate date = QDate::fromString(text, dateFormat);
    // A refused text yields a null QDate, which callers test with isValid.
    return date.isValid() && date.toString(dateFormat) == text ? date : QDate();
}

std::string periodText(const PropertyRow& property)
{
    // Builds "dd.MM.yyyy - dd.MM.yyyy" from the property's validity, for error texts.
    return JsonFields::utf8(QStringLiteral("%1 - %2").arg(property.validVon.toString(dateFormat),
                                                          property.validBis.toString(dateFormat)));
}

} // namespace

WriteRoutes::WriteRoutes(const PropertyCatalog& catalog, ReadingLedger& ledger,
                         const MeterAccess& access, const SessionGuard& guard)
    : m_catalog(catalog), m_ledger(ledger), m_access(access), m_guard(guard)
{}

void WriteRoutes::registerOn(ServiceServer& server)
{
    using M = ServiceServer::Method;
    using B = ServiceServer::Body;
    server.route(M::Post, QStringLiteral("/Verbrauch/SpeichernZaehlerwert"), B::Json,
                 [this](const ServiceRequest& r) { return save(r, false); });
    server.route(M::Post, QStringLiteral("/Verbrauch/SpeichernZaehlerLSwert"), B::Json,
                 [this](const ServiceRequest& r) { return save(r, true); });
    server.route(M::Post, QStringLiteral("/Verbrauch/UebernahmeZaehlerwerte"), B::Json,
                 [this](const ServiceRequest& r) { return takeOver(r); });
}

HttpReply WriteRoutes::save(const ServiceRequest& request, bool propertyMeter) const
{
    const auto user = m_guard.check(request.json, "Loginname");
    if (!user)
        return SessionGuard::noSession();
    // Saving needs kannAblesen only; tenants with that right may save, unlike in takeOver.
    if (!user->rights.kannAblesen)
        return HttpReply::failure("Keine Berechtigung zum Ablesen.");
    const auto found = m_access.resolve(*user, request.json, propertyMeter);
    // When resolve finds no meter it also supplies the refusal reply.
    if (!found.meter)
        return found.refusal;
    const MeterRow& meter = *found.meter;

    const auto reading = request.json.find("Zaehlerwert");
    const auto dateText =
        reading != request.json.end() ? JsonFields::string(*reading, "Datum") : std::nullopt;
    const auto value =
        reading != request.json.end() ? JsonFields::number(*reading, "Wert") : std::nullopt;
    // A missing Zaehlerwert object, Datum or Wert all give the same 400 reply.
    if (!dateText || !value)
        return HttpReply::failure("Ungültige Anfrage: Zaehlerwert braucht Datum und Wert.", 400);
    const QDate date = readingDate(*dateText);
    if (!date.isValid())
        return HttpReply::failure(
            JsonFields::utf8(QStringLiteral("Ungültiges Datum: %1").arg(*dateText)));

    // Both ends of the validity period count as inside it.
    const bool inPeriod = date >= meter.property.validVon && date <= meter.property.validBis;
    // Exactly -1 asks to delete that day's reading; any other negative value is refused below.
    if (*value == -1) {
        // Deleting what is not there succeeds, so a resent deletion is harmless.
        if (!m_ledger.exists(meter.id, date))
            return HttpReply::success("Kein Zählerwert zu diesem Datum vorhanden.");
        // A deletion outside the period is refused only once a reading is known to exist.
        if (!inPeriod)
            return HttpReply::failure("Zählerwerte außerhalb des gültigen Zeitraums (" +
                                      periodText(meter.property) +
                                      ") können nicht gelöscht werden.");
        m_ledger.remove(meter.id, date);
        return HttpReply::success("Zählerwert gelöscht.");
    }
    // Zero is accepted as a reading; only negative values are refused.
    if (*value < 0)
        return HttpReply::failure("Ungültiger Zählerwert.");
    if (!inPeriod)
        return HttpReply::failure("Datum außerhalb des gültigen Zeitraums (" +
                                  periodText(meter.property) + ").");
    m_ledger.put(meter.id, date, *value);
    return HttpReply::success("Zählerwert gespeichert.");
}

HttpReply WriteRoutes::takeOver(const ServiceRequest& request) const
{
    const auto user = m_guard.check(request.json, "Loginname");
    if (!user)
        return SessionGuard::noSession();
    // Take-over needs a reader who is not a tenant.
    if (user->rights.istMieter || !user->rights.kannAblesen)
        return HttpReply::failure("Keine Berechtigung für die Übernahme.");
    const auto property = m_catalog.requestedProperty(user->userId, request.json);
    if (!property)
        return HttpReply::failure("Liegenschaft nicht gefunden.");
    const auto mode = request.json.find("Modus");
    // Only the JSON integer 1 is accepted; 1.0 and "1" fail is_number_integer and are refused.
    if (mode == request.json.end() || !mode->is_number_integer() || mode->get<qint64>() != 1)
        return HttpReply::failure("Unbekannter Modus der Übernahme.");
    const int count = m_ledger.takeOver(property->id, user->userId);
    // The reply carries the number of readings the ledger took over.
    return HttpReply::success("Ablesewerte übernommen.", {}, count);
}
