#include "ReadingWrite.h"

#include "store/StoreJson.h"

StoreValue ReadingWrite::post() const
{
    const StoreValue value = deletion ? StoreValue(qint64(-1)) : StoreValue(wert);
    return StoreMap{{"Loginname", loginname},
                    {"LSNr", lsNr},
                    {"IdentZaehler", identZaehler},
                    {"Zaehlerwert", StoreMap{{"Datum", datum}, {"Wert", value}}},
                    {"IsZaehler", isZaehler}};
}

QString readingKey(const StoreValue& post)
{
    const auto text = [](const StoreValue* value) {
        const QString* string = value ? value->as<QString>() : nullptr;
        return string ? *string : QString();
    };
    const StoreValue* reading = post.find(QStringLiteral("Zaehlerwert"));
    const StoreValue* isZaehler = post.find(QStringLiteral("IsZaehler"));
    const bool* flag = isZaehler ? isZaehler->as<bool>() : nullptr;
    return text(post.find(QStringLiteral("IdentZaehler"))) + QLatin1Char('|') +
           text(reading ? reading->find(QStringLiteral("Datum")) : nullptr) + QLatin1Char('|') +
           QLatin1Char(flag && *flag ? '1' : '0');
}
