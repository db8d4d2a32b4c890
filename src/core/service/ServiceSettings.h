#pragma once

#include <QString>
#include <QStringList>

// Where and as what the application reaches the property-management service. Read once at
// start: defaults, then the settings file, then environment variables, then the command line.
struct ServiceSettings
{
    static constexpr const char* defaultApplicationId = "3b7e0d5a2c9f4e61a8d2b05c7e3f19a4";
    static constexpr const char* defaultMainUrl = "http://127.0.0.1:8765";
    static constexpr int defaultTransferTimeoutMs = 30000;
    static constexpr qint64 defaultMaxAnswerBytes = 8LL * 1024 * 1024;
    static constexpr int defaultRequestDeadlineMs = 60000;

    QString mainUrl = QString::fromLatin1(defaultMainUrl);
    QString applicationId = QString::fromLatin1(defaultApplicationId);
    // A request that receives nothing for this long counts as failed.
    int transferTimeoutMs = defaultTransferTimeoutMs;
    // A longer answer is refused while it arrives; the largest real answer (a property list at
    // the service's limit) is well below a megabyte.
    qint64 maxAnswerBytes = defaultMaxAnswerBytes;
    // A request not complete by then counts as failed, however steadily bytes trickle in.
    int requestDeadlineMs = defaultRequestDeadlineMs;
    // The tenants' consumption portal; the login name is appended to it.
    QString consumptionPortalUrl = QStringLiteral("https://verbrauch.zelvora.de/mieter/");
    // Where "Updaten" leads: the store pages and the maker's web site ([links] android, ios,
    // maker; ZELVORA_ANDROID_STORE_URL, ZELVORA_IOS_STORE_URL, ZELVORA_MAKER_URL).
    QString androidStoreUrl =
        QStringLiteral("https://play.google.com/store/apps/details?id=de.zelvora.app");
    QString iosStoreUrl = QStringLiteral("https://apps.apple.com/app/zelvora/id0000000000");
    QString makerWebsiteUrl = QStringLiteral("https://www.zelvora.de");

    // settingsFile: an ini file with the group [service] (url, applicationId, timeoutMs,
    // maxAnswerBytes, requestDeadlineMs, consumptionPortalUrl); the environment:
    // ZELVORA_SERVICE_URL, ZELVORA_APPLICATION_ID, ZELVORA_TRANSFER_TIMEOUT_MS,
    // ZELVORA_MAX_ANSWER_BYTES, ZELVORA_REQUEST_DEADLINE_MS, ZELVORA_CONSUMPTION_PORTAL_URL; the
    // command line: --service-url=, --application-id=, --transfer-timeout-ms=,
    // --max-answer-bytes=, --request-deadline-ms=, --consumption-portal-url=.
    static ServiceSettings load(const QString& settingsFile, const QStringList& arguments);
    // The same, from zelvora.ini in the application's config directory.
    static ServiceSettings load(const QStringList& arguments);

    // Why the application must not start with these settings; empty when it may. Passwords and
    // session ids travel to the service, so its address must be https unless it is this
    // computer itself (the reference service in the demo and the tests).
    QString problem() const;
};
