/*
 * Builds the demo database in one transaction. Users come first, then the catalog properties with
 * their flats, meters and reading histories, then two batches of generated properties for the
 * admin and bulk logins, and last a generation marker. Users must exist before any grant, because
 * grant looks ids up in m_userIds, which addUsers fills. All randomness comes from two seeded
 * QRandomGenerator streams, so equal options give equal rows. The bulk histories draw from the
 * second stream, so turning them on shifts no other drawn value. Every date is placed relative to
 * options.today.
 */
#include "DemoData.h"

#include "DemoCatalog.h"
#include "ServiceDatabase.h"
#include "ServiceOptions.h"

#include <QUuid>

#include <cmath>

namespace {

// Fixed seeds make every run draw the same sequence; changing either one changes the generated
// addresses, serials or readings.
constexpr quint32 seed = 20240611;
constexpr quint32 historySeed = 20261216;
// Share of the bulk login's meters with a reading in the last days.
constexpr int bulkRecentPercent = 30;
// Where a flat's heat cost allocators hang, in the order they are added.
constexpr const char* heatCostRooms[] = {"Wohnzimmer", "Schlafzimmer", "Küche", "Kinderzimmer"};

// Per-kind meter data. typ, identTyp and serialPrefix go into the meter row; the first reading is
// start plus up to startSpread, and each later one adds perYear plus up to perYearSpread.
struct KindInfo
{
    const char* typ;
    const char* identTyp;
    const char* serialPrefix;
    double start;
    double startSpread;
    double perYear;
    double perYearSpread;
};

// Indexed by int(MeterKind), so the rows must stay in the enum's order: ColdWater, HotWater,
// HeatCost, Heat, Power, Gas. The kind must be 0 to 5.
KindInfo info(int kind)
{
    static const KindInfo table[] = {
        {"Kaltwasser", "KW", "KW", 50, 250, 20, 40},
        {"Warmwasser", "WW", "WW", 20, 130, 10, 20},
        {"Heizkostenverteiler", "HKV", "HK", 100, 400, 300, 900},
        {"Wärmemengenzähler", "WMZ", "WM", 5, 25, 3, 5},
        {"Strom", "EL", "EL", 1000, 8000, 800, 1700},
        {"Gas", "GAS", "GZ", 2000, 6000, 900, 900},
    };
    return table[kind];
}

QString isoDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

// Day.month.year form, used for the billing period columns, while validity dates and reading dates
// use ISO form.
QString textDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

DemoData::DemoData(ServiceDatabase& db, const ServiceOptions& options)
    : m_db(db), m_options(options), m_random(seed), m_historyRandom(historySeed),
      m_today(options.today)
{}

void DemoData::generate()
{
    // Every insert runs inside this one transaction, and the generation key is written after all
    // the rows.
    m_db.inTransaction([this] {
        addUsers();
        addDemoProperties();
        // Admin properties are numbered from 20001 and keep the default shape: one flat, two water
        // meters and no readings.
        addGeneratedProperties(QLatin1String(DemoCatalog::adminLogin), m_options.adminProperties,
                               20001, {});
        // Bulk properties are numbered from 30001 and use the configured flats and meters per
        // flat, with reading histories.
        addGeneratedProperties(QLatin1String(DemoCatalog::bulkLogin), m_options.bulkProperties,
                               30001, {m_options.bulkFlats, m_options.bulkMeters, true});
        m_db.setMeta(QStringLiteral("generation"), m_options.generationKey());
    });
}

void DemoData::addUsers()
{
    for (const DemoCatalog::User& user : DemoCatalog::users()) {
        // A PIN user stores the hash in pin_hash with a null login and password_hash; other users
        // store the reverse. The id is keyed by user.login in both cases, so grant also finds PIN
        // users.
        const QVariant hash = QString::fromLatin1(user.secretHash);
        // nullptr becomes a null QVariant, so optional fields such as fax are stored as SQL NULL.
        auto text = [](const char* value) {
            return value ? QVariant(QString::fromUtf8(value)) : QVariant();
        };
        m_userIds[QString::fromUtf8(user.login)] = m_db.insert(
            QStringLiteral(
                "INSERT INTO users (login, pin_hash, password_hash, anrede, name, vorname,"
                " strasse, plz, ort, email, telefon, fax, firma, ist_mieter, ist_ableser,"
                " kann_ablesen, ist_admin, ist_verwalter, ist_firma_admin)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {user.isPin ? QVariant() : text(user.login), user.isPin ? hash : QVariant(),
             user.isPin ? QVariant() : hash, text(user.anrede), text(user.name), text(user.vorname),
             text(user.strasse), text(user.plz), text(user.ort), text(user.email),
             text(user.telefon), text(user.fax), QStringLiteral("ZLV"), user.istMieter,
             user.istAbleser, user.kannAblesen, user.istAdmin, user.istVerwalter,
             user.istFirmaAdmin});
    }
}

void DemoData::addDemoProperties()
{
    for (const DemoCatalog::Property& p : DemoCatalog::properties()) {
        const QString nr = QString::fromUtf8(p.nr);
        const QString strasse = QString::fromUtf8(p.strasse);
        const QString plz = QString::fromUtf8(p.plz);
        const QString ort = QString::fromUtf8(p.ort);
        const qint64 propertyId = addProperty(nr, strasse, plz, ort);

        for (int f = 1; f <= p.flats; ++f) {
            const auto positions = DemoCatalog::positions();
            // Only the flat numbered flatWithoutPosition gets a null Lage, and 0 matches no flat
            // because f starts at 1. For example, property 1004 has value 2, so its flat 2 has no
            // position.
            const QVariant lage =
                f == p.flatWithoutPosition
                    ? QVariant()
                    : QVariant(QString::fromUtf8(positions[std::size_t(f - 1) % positions.size()]));
            // Only flat 1 takes the catalog's firstOccupant. Every other flat, and flat 1 when
            // firstOccupant is null, draws a random name from m_random.
            const QString nutzer = f == 1 && p.firstOccupant ? QString::fromUtf8(p.firstOccupant)
                                                             : pick(DemoCatalog::occupants());
            const qint64 flatId = addFlat(propertyId, nr, f, lage, strasse, plz, ort, nutzer);
            // The last flat still gets its row but no meters. For example, property 1004 has 3
            // flats, so flat 3 stays empty.
            if (p.lastFlatEmpty && f == p.flats)
                continue;

            // For example, property 1003 flat 2 gives "Z-1003-02-", and the two-digit meter number
            // is appended to it.
            const QString prefix =
                QStringLiteral("Z-%1-%2-").arg(nr).arg(f, 2, 10, QLatin1Char('0'));
            QList<QPair<MeterKind, QVariant>> meters = {
                {MeterKind::ColdWater, QStringLiteral("Bad")},
                {MeterKind::HotWater, QStringLiteral("Bad")},
            };
            // A heat meter gives one meter with no room; otherwise there are one to three
            // allocators.
            if (p.heatMeters) {
                meters.append({MeterKind::Heat, QVariant()});
            } else {
                // bounded(3) yields 0 to 2, so a flat gets 1 to 3 allocators. Rooms are taken in
                // heatCostRooms order, so the fourth room is never used here.
                const int allocators = 1 + int(m_random.bounded(3));
                for (int r = 0; r < allocators; ++r)
                    meters.append({MeterKind::HeatCost, QString::fromUtf8(heatCostRooms[r])});
            }
            for (int m = 0; m < meters.size(); ++m) {
                const qint64 meterId =
                    addMeter(propertyId, flatId,
                             prefix + QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')),
                             m + 1, meters[m].first, meters[m].second);
                // Draws 0 to 99 and compares it with recentPercent, so 0 never gives a recent
                // reading and 100 always does. Property 1005 has 100, so every one of its flat
                // meters gets one.
                addHistory(m_random, meterId, meters[m].first,
                           int(m_random.bounded(100)) < p.recentPercent);
            }
        }

        // Property-level meters have a null flat_id and idents such as "Z-1002-LS-01". Only the
        // first one, the cold water meter, gets a recent reading.
        if (p.propertyMeters) {
            const QList<QPair<MeterKind, QString>> own = {
                {MeterKind::ColdWater, QStringLiteral("Keller")},
                {MeterKind::Power, QStringLiteral("Treppenhaus")},
                {MeterKind::Gas, QStringLiteral("Heizungsraum")},
            };
            for (int m = 0; m < own.size(); ++m) {
                const qint64 meterId = addMeter(
                    propertyId, QVariant(),
                    QStringLiteral("Z-%1-LS-%2").arg(nr).arg(m + 1, 2, 10, QLatin1Char('0')), m + 1,
                    own[m].first, own[m].second);
                addHistory(m_random, meterId, own[m].first, m == 0);
            }
        }

        // One data point row for each property flagged dataPoint, with the connection values fixed
        // per property number.
        if (p.dataPoint) {
            m_db.insert(QStringLiteral("INSERT INTO datapoints (ident, property_id, adapter,"
                                       " ftp_user, ftp_pass, ftp_pfad, filter, host, port)"
                                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("DP-%1-01").arg(nr), propertyId,
                         QStringLiteral("Zelvora CSV"), QStringLiteral("dp%1").arg(nr),
                         QStringLiteral("Kx7#mQ2p"), QStringLiteral("/upload/%1").arg(nr),
                         QStringLiteral("*.csv"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("2222")});
        }

        // Each catalog user is checked against each property. A listed number that matches no
        // entry in propertyTable grants nothing.
        for (const DemoCatalog::User& user : DemoCatalog::users()) {
            for (const char* granted : user.properties) {
                if (qstrcmp(granted, p.nr) == 0)
                    grant(QString::fromUtf8(user.login), propertyId);
            }
        }
    }
}

void DemoData::addGeneratedProperties(const QString& login, int count, int firstNumber,
                                      const GeneratedShape& shape)
{
    // Meters past a flat's two water meters are heat cost allocators, room by room.
    const auto positions = DemoCatalog::positions();
    // A count of 0 adds nothing. Numbers run on from firstNumber, for example 30001, 30002 and so
    // on.
    for (int i = 0; i < count; ++i) {
        const QString nr = QString::number(firstNumber + i);
        const auto place =
            DemoCatalog::places()[m_random.bounded(quint32(DemoCatalog::places().size()))];
        const QString strasse = pick(DemoCatalog::streets()) + QLatin1Char(' ') +
                                QString::number(1 + m_random.bounded(120));
        const QString plz = QString::fromUtf8(place.plz);
        const QString ort = QString::fromUtf8(place.ort);
        const qint64 propertyId = addProperty(nr, strasse, plz, ort);
        for (int f = 1; f <= shape.flats; ++f) {
            // Flat 1 is always "EG". From flat 2 on, the position is entry (f - 1) modulo 7, so
            // flat 2 is the second entry.
            const QString lage =
                f == 1 ? QStringLiteral("EG")
                       : QString::fromUtf8(positions[std::size_t(f - 1) % positions.size()]);
            const qint64 flatId =
                addFlat(propertyId, nr, f, lage, strasse, plz, ort, pick(DemoCatalog::occupants()));
            for (int m = 1; m <= shape.metersPerFlat; ++m) {
                const MeterKind kind = m == 1   ? MeterKind::ColdWater
                                       : m == 2 ? MeterKind::HotWater
                                                : MeterKind::HeatCost;
                // Meter 3 hangs in the first room, meter 6 in the fourth, and meter 7 wraps back
                // to the first, since (7 - 3) % 4 = 0.
                const QString raum =
                    m <= 2 ? QStringLiteral("Bad")
                           : QString::fromUtf8(
                                 heatCostRooms[std::size_t(m - 3) % std::size(heatCostRooms)]);
                const qint64 meterId = addMeter(propertyId, flatId,
                                                QStringLiteral("Z-%1-%2-%3")
                                                    .arg(nr)
                                                    .arg(f, 2, 10, QLatin1Char('0'))
                                                    .arg(m, 2, 10, QLatin1Char('0')),
                                                m, kind, raum);
                // Only m_historyRandom is used here, while addMeter keeps drawing from m_random,
                // so turning history on leaves serials and addresses unchanged.
                if (shape.history) {
                    addHistory(m_historyRandom, meterId, kind,
                               int(m_historyRandom.bounded(100)) < bulkRecentPercent);
                }
            }
        }
        // Every generated property of this batch is granted to the one login.
        grant(login, propertyId);
    }
}

qint64 DemoData::addProperty(const QString& nr, const QString& strasse, const QString& plz,
                             const QString& ort)
{
    // The billing period is the whole previous calendar year. Validity runs from 60 days before
    // today to 14 days after it.
    const int lastYear = m_today.year() - 1;
    return m_db.insert(
        QStringLiteral("INSERT INTO properties (nr, ident, guid, strasse, plz, ort, abr_von,"
                       " abr_bis, valid_von, valid_bis) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {nr, QStringLiteral("LS-%1").arg(nr), nextGuid(), strasse, plz, ort,
         textDate(QDate(lastYear, 1, 1)), textDate(QDate(lastYear, 12, 31)),
         isoDate(m_today.addDays(-60)), isoDate(m_today.addDays(14))});
}

qint64 DemoData::addFlat(qint64 propertyId, const QString& propertyNr, int nr, const QVariant& lage,
                         const QString& strasse, const QString& plz, const QString& ort,
                         const QString& nutzer)
{
    return m_db.insert(
        QStringLiteral("INSERT INTO flats (ident, property_id, nr, lage, strasse, plz, ort, nutzer)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("W-%1-%2").arg(propertyNr).arg(nr, 2, 10, QLatin1Char('0')), propertyId, nr,
         lage, strasse, plz, ort, nutzer});
}

qint64 DemoData::addMeter(qint64 propertyId, const QVariant& flatId, const QString& ident, int nr,
                          MeterKind kind, const QVariant& raum)
{
    const KindInfo k = info(int(kind));
    // bounded(0.6) lies in [0, 0.6), so the K value lies in [0.7, 1.3) and is rounded to three
    // decimals. Every other kind stores NULL.
    const QVariant kWert =
        kind == MeterKind::HeatCost
            ? QVariant(std::round((0.7 + m_random.bounded(0.6)) * 1000.0) / 1000.0)
            : QVariant();
    // The braced list is evaluated left to right, so the serial, calibration year and import flag
    // draws come in a fixed order. The serial gets 10000000 plus 0 to 89999998, which is always
    // eight digits. The calibration year falls 1 to 6 years before today's year, and about one
    // meter in five is flagged as imported.
    return m_db.insert(
        QStringLiteral("INSERT INTO meters (ident, property_id, flat_id, nr, typ, ident_typ, znr,"
                       " raum, eichjahr, import, k_wert) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {ident, propertyId, flatId, nr, QString::fromUtf8(k.typ), QString::fromUtf8(k.identTyp),
         QStringLiteral("%1%2")
             .arg(QLatin1String(k.serialPrefix))
             .arg(10000000 + m_random.bounded(89999999)),
         raum, m_today.year() - 1 - int(m_random.bounded(6)), m_random.bounded(5) == 0, kWert});
}

void DemoData::addHistory(QRandomGenerator& random, qint64 meterId, MeterKind kind, bool recent)
{
    const KindInfo k = info(int(kind));
    // The first value is start plus a draw in [0, startSpread); each add call then raises it, so a
    // meter's readings only increase.
    double value = k.start + random.bounded(k.startSpread);
    auto add = [&](const QDate& date) {
        // Heat cost allocator readings are whole units; every other kind keeps three decimals.
        const double rounded =
            kind == MeterKind::HeatCost ? std::round(value) : std::round(value * 1000.0) / 1000.0;
        // On a constraint conflict, INSERT OR REPLACE replaces the older row with the newer one.
        m_db.run(
            QStringLiteral("INSERT OR REPLACE INTO readings (meter_id, datum, wert, taken_over)"
                           " VALUES (?, ?, ?, 1)"),
            {meterId, isoDate(date), rounded});
        value += k.perYear + random.bounded(k.perYearSpread);
    };
    // Year-end readings of the three previous years, oldest first; for example, a today in 2025
    // gives 31 December of 2022, 2023 and 2024.
    for (int yearsBack = 3; yearsBack >= 1; --yearsBack)
        add(QDate(m_today.year() - yearsBack, 12, 31));
    // The optional reading falls 0 to 3 days before today. From 1 to 3 January it can land on the
    // last year-end date.
    if (recent)
        add(m_today.addDays(-int(random.bounded(4))));
}

void DemoData::grant(const QString& login, qint64 propertyId)
{
    // A repeated grant is ignored on a conflict. QHash::value returns 0 for a login that is not in
    // m_userIds.
    m_db.run(QStringLiteral("INSERT OR IGNORE INTO access (user_id, property_id) VALUES (?, ?)"),
             {m_userIds.value(login), propertyId});
}

QString DemoData::nextGuid()
{
    // The bytes come from the seeded stream, so GUIDs repeat across runs instead of being unique
    // per run.
    QByteArray bytes(16, Qt::Uninitialized);
    for (int i = 0; i < 16; ++i)
        bytes[i] = char(m_random.bounded(256));
    bytes[6] = char((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = char((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    return QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces);
}

QString DemoData::pick(std::span<const char* const> texts)
{
    // Uniform index into texts; texts must not be empty.
    return QString::fromUtf8(texts[m_random.bounded(quint32(texts.size()))]);
}
