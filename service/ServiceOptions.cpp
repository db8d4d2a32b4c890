/*
 * Turns the command line into a ServiceOptions. QCommandLineParser handles the syntax, and readInt
 * and readBytes check each numeric option against its range. Further checks cover the product of
 * the bulk sizes, the data folder, the application id and the date. An option that is not given
 * keeps the struct's default, because the readers write only when their option is set. Any failure
 * returns nothing with a message in `error`; a help request does the same and also sets
 * helpRequested. generationKey() folds the values that shape the generated data into one string.
 */
#include "ServiceOptions.h"

#include <QCommandLineParser>

namespace {

// When the option is absent this returns true and leaves *out alone. Otherwise the text must parse
// as an int within [min, max], both ends included: with min 1 and max 99, the inputs "0", "100"
// and "7x" all fail, and the message names the range.
bool readInt(const QCommandLineParser& parser, const QString& name, int min, int max, int* out,
             QString* error)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < min || value > max) {
        *error =
            QStringLiteral("--%1 needs a whole number from %2 to %3").arg(name).arg(min).arg(max);
        return false;
    }
    *out = value;
    return true;
}

bool readBytes(const QCommandLineParser& parser, const QString& name, qint64* out, QString* error)
{
    if (!parser.isSet(name))
        return true;
    // 16 GiB, that is 17179869184 bytes, is the largest limit accepted; 0 is accepted as well.
    constexpr qint64 max = qint64(16) * 1024 * 1024 * 1024;
    bool ok = false;
    const qint64 value = parser.value(name).toLongLong(&ok);
    if (!ok || value < 0 || value > max) {
        *error = QStringLiteral("--%1 needs a number of bytes from 0 to %2").arg(name).arg(max);
        return false;
    }
    *out = value;
    return true;
}

} // namespace

std::optional<ServiceOptions> ServiceOptions::parse(const QStringList& arguments, QString* error,
                                                    bool* helpRequested)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reference property-management service for the Zelvora application"));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("port"), QStringLiteral("TCP port on 127.0.0.1 (0 = any free port)."),
         QStringLiteral("n"), QStringLiteral("0")},
        {QStringLiteral("data"), QStringLiteral("Folder for the database and uploads."),
         QStringLiteral("dir")},
        {QStringLiteral("reset"), QStringLiteral("Regenerate the demo data and drop uploads.")},
        {QStringLiteral("session-idle"), QStringLiteral("Seconds a session may stay unused."),
         QStringLiteral("seconds")},
        {QStringLiteral("min-version"), QStringLiteral("Answer of /app/MinVersion."),
         QStringLiteral("n")},
        {QStringLiteral("admin-properties"),
         QStringLiteral("Generated properties of the administrator."), QStringLiteral("n")},
        {QStringLiteral("bulk-properties"),
         QStringLiteral("Generated properties of the user 'massen'."), QStringLiteral("n")},
        {QStringLiteral("bulk-flats"),
         QStringLiteral("Flats in each generated property of 'massen' (default 1)."),
         QStringLiteral("n")},
        {QStringLiteral("bulk-meters"),
         QStringLiteral("Meters in each flat of those properties (default 2)."),
         QStringLiteral("n")},
        {QStringLiteral("list-limit"),
         QStringLiteral("Longest property list answered before iValue -10."), QStringLiteral("n")},
        {QStringLiteral("application-id"),
         QStringLiteral("Identifier a client must send as \"Id\" to get a session."),
         QStringLiteral("id")},
        {QStringLiteral("max-request-bytes"),
         QStringLiteral("Longest request body (default 1 MiB); longer ones get 413 unread."),
         QStringLiteral("bytes")},
        {QStringLiteral("max-upload-bytes"),
         QStringLiteral("Longest body of a meter-file upload (default 256 MiB)."),
         QStringLiteral("bytes")},
        {QStringLiteral("today"),
         QStringLiteral("Date the demo readings are generated around (dd.MM.yyyy)."),
         QStringLiteral("date")},
        {QStringLiteral("verbose"), QStringLiteral("Log one line per request on stderr.")},
    });
    // Unknown options and options missing their value fail here with the parser's own text.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // Help counts as a failure and puts the help text in `error`; helpRequested lets the caller
    // tell it apart from a real error.
    if (parser.isSet(QStringLiteral("help"))) {
        *helpRequested = true;
        *error = parser.helpText();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error =
            QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    ServiceOptions options;
    int port = 0;
    // The chain stops at the first bad option, so `error` names only that one. The port goes
    // through a local int because readInt writes ints; the range 0..65535 makes the later quint16
    // cast lossless.
    if (!readInt(parser, QStringLiteral("port"), 0, 65535, &port, error) ||
        !readInt(parser, QStringLiteral("session-idle"), 1, 365 * 24 * 3600,
                 &options.sessionIdleSeconds, error) ||
        !readInt(parser, QStringLiteral("min-version"), 0, 1000000000, &options.minVersion,
                 error) ||
        !readInt(parser, QStringLiteral("admin-properties"), 0, 100000, &options.adminProperties,
                 error) ||
        !readInt(parser, QStringLiteral("bulk-properties"), 0, 100000, &options.bulkProperties,
                 error) ||
        !readInt(parser, QStringLiteral("bulk-flats"), 1, 99, &options.bulkFlats, error) ||
        !readInt(parser, QStringLiteral("bulk-meters"), 1, 99, &options.bulkMeters, error) ||
        !readInt(parser, QStringLiteral("list-limit"), 1, 1000000, &options.propertyListLimit,
                 error) ||
        !readBytes(parser, QStringLiteral("max-request-bytes"), &options.maxRequestBytes, error) ||
        !readBytes(parser, QStringLiteral("max-upload-bytes"), &options.maxUploadBytes, error))
        return std::nullopt;
    options.port = quint16(port);
    // Generation runs before the service listens: a start must not take minutes.
    constexpr qint64 maxBulkMeters = 1000000;
    // The product is computed in 64 bits. The upper bounds alone give 100000 × 99 × 99 = 980100000
    // meters, which is rejected. 5000 properties with 10 flats of 20 meters make exactly 1000000
    // and pass.
    if (qint64(options.bulkProperties) * options.bulkFlats * options.bulkMeters > maxBulkMeters) {
        *error = QStringLiteral("--bulk-properties, --bulk-flats and --bulk-meters make more "
                                "than %1 meters")
                     .arg(maxBulkMeters);
        return std::nullopt;
    }

    options.dataDir = parser.value(QStringLiteral("data"));
    // --data has no default, so an empty value means it was left out or given empty.
    if (options.dataDir.isEmpty()) {
        *error = QStringLiteral("--data <dir> is required");
        return std::nullopt;
    }
    options.reset = parser.isSet(QStringLiteral("reset"));
    options.verbose = parser.isSet(QStringLiteral("verbose"));
    // An explicitly empty id replaces the default, and the check below rejects it.
    if (parser.isSet(QStringLiteral("application-id")))
        options.applicationId = parser.value(QStringLiteral("application-id"));
    if (options.applicationId.isEmpty()) {
        *error = QStringLiteral("--application-id must not be empty");
        return std::nullopt;
    }

    // Without --today the current date is used, so runs on different days start from different
    // dates.
    options.today = QDate::currentDate();
    if (parser.isSet(QStringLiteral("today"))) {
        options.today =
            QDate::fromString(parser.value(QStringLiteral("today")), QStringLiteral("dd.MM.yyyy"));
        // fromString gives an invalid date for text in another layout or for a day that does not
        // exist in its month.
        if (!options.today.isValid()) {
            *error = QStringLiteral("--today needs a date as dd.MM.yyyy");
            return std::nullopt;
        }
    }
    return options;
}

QString ServiceOptions::generationKey() const
{
    // With the defaults the key is "v2;admin=1200;bulk=0;flats=1;meters=2". The port, the limits
    // and today are not part of it.
    return QStringLiteral("v2;admin=%1;bulk=%2;flats=%3;meters=%4")
        .arg(adminProperties)
        .arg(bulkProperties)
        .arg(bulkFlats)
        .arg(bulkMeters);
}
