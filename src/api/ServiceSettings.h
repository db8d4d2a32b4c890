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

    QString mainUrl = QString::fromLatin1(defaultMainUrl);
    QString applicationId = QString::fromLatin1(defaultApplicationId);
    // A request without an answer by then counts as failed.
    int transferTimeoutMs = defaultTransferTimeoutMs;

    // settingsFile: an ini file with the group [service] (url, applicationId, timeoutMs); the
    // environment: ZELVORA_SERVICE_URL, ZELVORA_APPLICATION_ID, ZELVORA_TRANSFER_TIMEOUT_MS;
    // the command line: --service-url=, --application-id=, --transfer-timeout-ms=.
    static ServiceSettings load(const QString& settingsFile, const QStringList& arguments);
    // The same, from zelvora.ini in the application's config directory.
    static ServiceSettings load(const QStringList& arguments);
};
