/*
 * Serves the HTML consumption page for the login in the URL. `page` checks the path shape and
 * escapes the login for display. It passes the raw login to `consumptionRows`, which collects each
 * meter's 31 December readings from the first flat of the login's property and turns consecutive
 * year-end readings into one table row per year.
 */
#include "PortalRoutes.h"

#include "ServiceDatabase.h"
#include "ServiceServer.h"

#include <QDate>
#include <QLocale>
#include <QMap>
#include <QSqlQuery>

namespace {

// The first flat of a tenant's property is his own (the demo data puts him there).
const QString tenantMeterReadings =
    QStringLiteral("SELECT m.nr, m.typ, m.znr, m.raum, r.datum, r.wert FROM users u"
                   " JOIN access a ON a.user_id = u.id"
                   " JOIN flats f ON f.property_id = a.property_id AND f.nr = 1"
                   " JOIN meters m ON m.flat_id = f.id"
                   " JOIN readings r ON r.meter_id = m.id"
                   " WHERE lower(u.login) = ? AND u.ist_mieter = 1 AND substr(r.datum, 6) = '12-31'"
                   " ORDER BY m.nr, r.datum");

// One meter's fixed fields plus its year-end readings, keyed by year so they come out in ascending
// order.
struct MeterYears
{
    QString typ;
    QString znr;
    QString raum;
    QMap<int, double> yearEnd; // year -> reading of 31.12.
};

// Every text from the database goes through here escaped, so it cannot add markup to the page.
QString cell(const QString& text)
{
    return QStringLiteral("<td>") + text.toHtmlEscaped() + QStringLiteral("</td>");
}

} // namespace

PortalRoutes::PortalRoutes(const ServiceDatabase& db) : m_db(db) {}

void PortalRoutes::registerOn(ServiceServer& server)
{
    // Registers the handler for every GET path under the prefix; `page` checks how many segments
    // the path has.
    server.routeBelow(ServiceServer::Method::Get, QLatin1String(prefix), ServiceServer::Body::None,
                      [this](const ServiceRequest& r) { return page(r); });
}

QString PortalRoutes::consumptionRows(const QString& login) const
{
    // Keyed by meter number, so the table lists meters in ascending number order.
    QMap<int, MeterYears> meters;
    QSqlQuery query = m_db.run(tenantMeterReadings, {login.trimmed().toLower()});
    while (query.next()) {
        // Each result row is one reading, so a meter's type, number and room are written once per
        // reading, each time with the same values.
        MeterYears& meter = meters[query.value(0).toInt()];
        meter.typ = query.value(1).toString();
        meter.znr = query.value(2).toString();
        meter.raum = query.value(3).toString();
        const QDate date = QDate::fromString(query.value(4).toString(), Qt::ISODate);
        // The query keeps only 31 December dates, so each year has at most one reading per meter.
        meter.yearEnd.insert(date.year(), query.value(5).toDouble());
    }
    // Formats consumption with a decimal comma and one digit after it.
    const QLocale german(QLocale::German, QLocale::Germany);
    QString rows;
    for (const MeterYears& meter : std::as_const(meters)) {
        // A year's consumption is its year-end reading less the one before; newest first.
        const QList<int> years = meter.yearEnd.keys();
        // Stops at index 1 because the oldest year has no earlier reading to subtract. With
        // readings for 2021, 2022 and 2023 this yields rows for 2023 (2023 less 2022), then 2022
        // (2022 less 2021). A meter with one reading gives no row. When a year is missing, the
        // difference spans the gap.
        for (qsizetype i = years.size() - 1; i >= 1; --i) {
            const double used = meter.yearEnd.value(years[i]) - meter.yearEnd.value(years[i - 1]);
            rows += QStringLiteral("<tr>") + cell(meter.typ) + cell(meter.znr) + cell(meter.raum) +
                    cell(QString::number(years[i])) + QStringLiteral("<td class=\"zahl\">") +
                    german.toString(used, 'f', 1) + QStringLiteral("</td></tr>\n");
        }
    }
    return rows;
}

HttpReply PortalRoutes::page(const ServiceRequest& request) const
{
    // segments: "portal", "verbrauch", login; a login is one segment, an encoded "/" included.
    if (request.segments.size() != 3)
        return HttpReply::raw(404, "text/plain; charset=utf-8", "Unbekannte Seite.");
    // The login comes from outside: it reaches the page only escaped.
    const QString login = request.segments[2].toHtmlEscaped();
    // The unescaped segment goes to the query, since escaping would change the text that is
    // compared with the login.
    const QString rows = consumptionRows(request.segments[2]);
    // Without rows, meaning not a tenant or no usable readings, the page shows a notice instead of
    // an empty table.
    const QString body =
        rows.isEmpty()
            ? QStringLiteral("<p>Für %1 liegen keine Verbrauchsdaten vor.</p>").arg(login)
            : QStringLiteral("<table><tr><th>Zähler</th><th>Nummer</th><th>Raum</th>"
                             "<th>Jahr</th><th>Verbrauch</th></tr>\n%1</table>")
                  .arg(rows);
    const QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width\">"
                       "<title>Verbräuche von %1</title><style>"
                       "body{font-family:sans-serif;margin:1em;padding-top:64px}"
                       "table{border-collapse:collapse;width:100%}"
                       "th,td{border-bottom:1px solid #ccc;padding:.4em;text-align:left}"
                       ".zahl{text-align:right}</style></head>\n"
                       "<body><h1>Verbräuche von <span id=\"login\">%1</span></h1>\n%2"
                       "</body></html>\n")
            .arg(login, body);
    return HttpReply::raw(200, "text/html; charset=utf-8", html.toUtf8());
}
