/*
 * Builds the service settings in three layers, each overriding the one before. The first is the
 * ini file's "service" and "links" groups, then environment variables, then command-line options
 * of the form --name=value. A text replaces only when non-empty and a number only when positive
 * and in range, so a bad value keeps the default or an earlier layer's value. Store and maker
 * links have no command-line option. problem() then checks the resulting address.
 */
#include "ServiceSettings.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <limits>

namespace {
// Only positive whole numbers replace a value; anything else keeps what was there.
template <class Number> void applyPositive(Number& target, const QString& text)
{
    // For an int field, "5000" is taken; "0", "-1", "5s" and "3000000000" (above an int's maximum)
    // leave the target unchanged.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (ok && value > 0 && value <= std::numeric_limits<Number>::max()) {
        target = Number(value);
    }
}

void applyIfSet(QString& target, const QString& value)
{
    // An empty value, which is also what an unset variable or a missing key gives, keeps the
    // current text.
    if (!value.isEmpty()) {
        target = value;
    }
}
} // namespace

ServiceSettings ServiceSettings::load(const QString& settingsFile, const QStringList& arguments)
{
    ServiceSettings settings;
    // A missing or unnamed file is skipped; the defaults then stand for the later layers.
    if (!settingsFile.isEmpty() && QFile::exists(settingsFile)) {
        QSettings file(settingsFile, QSettings::IniFormat);
        file.beginGroup(QStringLiteral("service"));
        applyIfSet(settings.mainUrl, file.value(QStringLiteral("url")).toString());
        applyIfSet(settings.applicationId, file.value(QStringLiteral("applicationId")).toString());
        applyPositive(settings.transferTimeoutMs,
                      file.value(QStringLiteral("timeoutMs")).toString());
        applyPositive(settings.maxAnswerBytes,
                      file.value(QStringLiteral("maxAnswerBytes")).toString());
        applyPositive(settings.requestDeadlineMs,
                      file.value(QStringLiteral("requestDeadlineMs")).toString());
        applyIfSet(settings.consumptionPortalUrl,
                   file.value(QStringLiteral("consumptionPortalUrl")).toString());
        file.endGroup();
        file.beginGroup(QStringLiteral("links"));
        applyIfSet(settings.androidStoreUrl, file.value(QStringLiteral("android")).toString());
        applyIfSet(settings.iosStoreUrl, file.value(QStringLiteral("ios")).toString());
        applyIfSet(settings.makerWebsiteUrl, file.value(QStringLiteral("maker")).toString());
    }
    applyIfSet(settings.mainUrl, qEnvironmentVariable("ZELVORA_SERVICE_URL"));
    applyIfSet(settings.applicationId, qEnvironmentVariable("ZELVORA_APPLICATION_ID"));
    applyPositive(settings.transferTimeoutMs, qEnvironmentVariable("ZELVORA_TRANSFER_TIMEOUT_MS"));
    applyPositive(settings.maxAnswerBytes, qEnvironmentVariable("ZELVORA_MAX_ANSWER_BYTES"));
    applyPositive(settings.requestDeadlineMs, qEnvironmentVariable("ZELVORA_REQUEST_DEADLINE_MS"));
    applyIfSet(settings.consumptionPortalUrl,
               qEnvironmentVariable("ZELVORA_CONSUMPTION_PORTAL_URL"));
    applyIfSet(settings.androidStoreUrl, qEnvironmentVariable("ZELVORA_ANDROID_STORE_URL"));
    applyIfSet(settings.iosStoreUrl, qEnvironmentVariable("ZELVORA_IOS_STORE_URL"));
    applyIfSet(settings.makerWebsiteUrl, qEnvironmentVariable("ZELVORA_MAKER_URL"));
    for (const QString& argument : arguments) {
        const QString value = argument.section(QLatin1Char('='), 1);
        if (argument.startsWith(QLatin1String("--service-url="))) {
            applyIfSet(settings.mainUrl, value);
        } else if (argument.startsWith(QLatin1String("--application-id="))) {
            applyIfSet(settings.applicationId, value);
        } else if (argument.startsWith(QLatin1String("--transfer-timeout-ms="))) {
            applyPositive(settings.transferTimeoutMs, value);
        } else if (argument.startsWith(QLatin1String("--max-answer-bytes="))) {
            applyPositive(settings.maxAnswerBytes, value);
        } else if (argument.startsWith(QLatin1String("--request-deadline-ms="))) {
            applyPositive(settings.requestDeadlineMs, value);
        } else if (argument.startsWith(QLatin1String("--consumption-portal-url="))) {
            applyIfSet(settings.consumptionPortalUrl, value);
        }
    }
    while (settings.mainUrl.endsWith(QLatin1Char('/'))) {
        settings.mainUrl.chop(1);
    }
    return settings;
}

ServiceSettings ServiceSettings::load(const QStringList& arguments)
{
    // The file is looked up in the application's writable configuration location.
    const QDir config(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    return load(config.filePath(QStringLiteral("zelvora.ini")), arguments);
}

QString ServiceSettings::problem() const
{
    // Strict parsing rejects malformed addresses; one without a host, such as a bare path, is
    // rejected too.
    const QUrl url(mainUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return QStringLiteral("The service address \"%1\" is not a valid URL.").arg(mainUrl);
    }
    if (url.scheme() == QLatin1String("https")) {
        // An empty text means no problem.
        return {};
    }
    const QString host = url.host();
    const bool loopback = host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
                          QHostAddress(host).isLoopback();
    if (url.scheme() == QLatin1String("http") && loopback) {
        return {};
    }
    return QStringLiteral("The service address \"%1\" must start with https://; plain http is "
                          "only allowed for a service on this computer (127.0.0.1, ::1, "
                          "localhost).")
        .arg(mainUrl);
}
