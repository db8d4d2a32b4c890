#include "DemoMeters.h"

namespace {

// Function-local, so that meters can be made during static initialisation elsewhere.
const QStringList& typeCodes()
{
    static const QStringList codes{"00", "01", "02", "04", "05", "10",
                                   "11", "20", "21", "22", "23", "50"};
    return codes;
}

// The two the barcode rule names, and made-up ones.
const QStringList& manufacturers()
{
    static const QStringList names{"Qundis",   "Techem",   "Velmarin", "Kordaq",
                                   "Halvmess", "Ternwick", "Obrelo"};
    return names;
}

const QStringList& hints()
{
    static const QStringList texts{"Küche", "Bad oben", "Heizraum Süd", "Flur, links",
                                   "Wohnzimmer Fenster"};
    return texts;
}

BoxMeter meter(int i)
{
    BoxMeter m;
    m.nr = QString::number(40100000 + i * 7919);
    // One meter whose manufacturer the box could not tell.
    m.hersteller = i == 7 ? QStringLiteral("@@@") : manufacturers().at(i % manufacturers().size());
    m.typ = typeCodes().at(i % typeCodes().size());
    if (i % 9 != 4) {
        m.rssi = 62 + (i * 13) % 66; // both sides of the 110 that divides strong from weak
    }
    if (i % 7 != 3) {
        m.wert = (i * 3725) / 100.0 + 0.5;
    }
    if (i % 5 == 0) {
        m.hinweis = hints().at((i / 5) % hints().size());
    }
    m.datum = QStringLiteral("2024-%1-%2")
                  .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                  .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
    return m;
}

} // namespace

namespace DemoMeters {

QList<BoxMeter> inReach()
{
    return generated(3 * static_cast<int>(typeCodes().size()));
}

QStringList installedAtStart()
{
    QStringList numbers;
    for (int i : {0, 5, 10, 13, 22}) {
        numbers.append(meter(i).nr);
    }
    return numbers;
}

QList<BoxMeter> generated(int count)
{
    QList<BoxMeter> meters;
    for (int i = 0; i < count; ++i) {
        meters.append(meter(i));
    }
    return meters;
}

} // namespace DemoMeters
