/*
 * Turns a ReadingWrite into the map that is sent and queued, reads such a map back into a write,
 * and builds the key of meter, date and view that marks two posts as writes of one reading. post()
 * and fromPost() use the same field names, and a deletion travels as the whole number -1 in place
 * of the value. hasReadingKey checks a post against a key made by readingKey without allocating,
 * so a scan can test every queue entry cheaply.
 */
#include "ReadingWrite.h"

#include "store/StoreJson.h"

StoreValue ReadingWrite::post() const
{
    // The deletion marker is a qint64, not a double, so fromPost can tell it apart from a typed
    // value of -1.0, which is stored as a double and read back as a save.
    const StoreValue value = deletion ? StoreValue(qint64(-1)) : StoreValue(wert);
    return StoreMap{{"Loginname", loginname},
                    {"LSNr", lsNr},
                    {"IdentZaehler", identZaehler},
                    {"Zaehlerwert", StoreMap{{"Datum", datum}, {"Wert", value}}},
                    {"IsZaehler", isZaehler}};
}

ReadingWrite ReadingWrite::fromPost(const StoreValue& post)
{
    const auto text = [&](const StoreValue* value) {
        const QString* string = value ? value->as<QString>() : nullptr;
        return string ? *string : QString();
    };
    ReadingWrite write;
    write.pressedAt = QDateTime();
    write.loginname = text(post.find(QStringLiteral("Loginname")));
    write.lsNr = text(post.find(QStringLiteral("LSNr")));
    write.identZaehler = text(post.find(QStringLiteral("IdentZaehler")));
    const StoreValue* isZaehler = post.find(QStringLiteral("IsZaehler"));
    // A missing IsZaehler, or one that is not a bool, counts as a flat's meter; only a stored
    // false gives false.
    write.isZaehler = !isZaehler || !isZaehler->as<bool>() || *isZaehler->as<bool>();
    if (const StoreValue* reading = post.find(QStringLiteral("Zaehlerwert"))) {
        write.datum = text(reading->find(QStringLiteral("Datum")));
        const StoreValue* value = reading->find(QStringLiteral("Wert"));
        // A double is taken as is and a whole number is widened, so the -1 of a deletion also
        // leaves wert at -1.
        if (const double* real = value ? value->as<double>() : nullptr) {
            write.wert = *real;
        } else if (const qint64* whole = value ? value->as<qint64>() : nullptr) {
            write.wert = double(*whole);
        }
        // A deletion is sent as the whole number -1.
        write.deletion = value && value->as<qint64>() && *value->as<qint64>() == -1;
    }
    return write;
}

QString describeReading(const StoreValue& post)
{
    const ReadingWrite write = ReadingWrite::fromPost(post);
    return QStringLiteral("Zähler %1 (%2), %3: %4")
        .arg(write.identZaehler, write.isZaehler ? QStringLiteral("Wohnung") : QStringLiteral("LS"),
             write.datum,
             write.deletion ? QStringLiteral("Löschen") : QString::number(write.wert, 'g', 12));
}

namespace {
// The parts of a reading key, each read from the post without copying.
QStringView textOf(const StoreValue* value)
{
    const QString* string = value ? value->as<QString>() : nullptr;
    return string ? QStringView(*string) : QStringView();
}

QStringView identOf(const StoreValue& post)
{
    return textOf(post.find(QStringLiteral("IdentZaehler")));
}

QStringView dateOf(const StoreValue& post)
{
    const StoreValue* reading = post.find(QStringLiteral("Zaehlerwert"));
    return textOf(reading ? reading->find(QStringLiteral("Datum")) : nullptr);
}

QChar viewOf(const StoreValue& post)
{
    const StoreValue* isZaehler = post.find(QStringLiteral("IsZaehler"));
    const bool* flag = isZaehler ? isZaehler->as<bool>() : nullptr;
    return QLatin1Char(flag && *flag ? '1' : '0');
}
} // namespace

QString readingKey(const StoreValue& post)
{
    const QStringView ident = identOf(post);
    const QStringView date = dateOf(post);
    QString key;
    // The +3 covers the two '|' separators and the one-character view flag, e.g. ident "A7" and
    // date "d" of a flat's meter give "A7|d|1".
    key.reserve(ident.size() + date.size() + 3);
    key.append(ident).append(QLatin1Char('|')).append(date);
    key.append(QLatin1Char('|')).append(viewOf(post));
    return key;
}

bool hasReadingKey(const StoreValue& post, QStringView key)
{
    // Most posts of a queue are for other meters: the meter decides before the rest is read.
    const QStringView ident = identOf(post);
    // Traced with key "A7|d|1" and a post with ident "A7": the key starts with "A7", its size 6 is
    // at least 5, and key[2] is '|'; rest is then "d|1", which must be the post's date plus '|'
    // plus its view flag.
    if (!key.startsWith(ident) || key.size() < ident.size() + 3 ||
        key[ident.size()] != QLatin1Char('|')) {
        return false;
    }
    const QStringView rest = key.sliced(ident.size() + 1);
    const QStringView date = dateOf(post);
    return rest.size() == date.size() + 2 && rest.startsWith(date) &&
           rest[date.size()] == QLatin1Char('|') && rest.back() == viewOf(post);
}
