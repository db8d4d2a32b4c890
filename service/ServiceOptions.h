#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Command line of zelvora-service. Everything that shapes the generated data is part of
// generationKey(), so a data folder made with other values is regenerated.
struct ServiceOptions
{
    static constexpr const char* defaultApplicationId = "3b7e0d5a2c9f4e61a8d2b05c7e3f19a4";

    quint16 port = 0;
    QString dataDir;
    bool reset = false;
    int sessionIdleSeconds = 1800;
    int minVersion = 1;
    int adminProperties = 1200;
    int bulkProperties = 0;
    // Size of each generated property of the bulk login: flats, and meters per flat.
    int bulkFlats = 1;
    int bulkMeters = 2;
    int propertyListLimit = 1000;
    QString applicationId = QString::fromLatin1(defaultApplicationId);
    // Request bodies above these are refused (413) from their announced length, unread.
    qint64 maxRequestBytes = 1024 * 1024;
    qint64 maxUploadBytes = 256 * 1024 * 1024; // the upload route: meter files of 100 MB and more
    QDate today;
    bool verbose = false;

    // Returns nothing and fills `message` when the arguments are unusable or help was asked for.
    static std::optional<ServiceOptions> parse(const QStringList& arguments, QString* message,
                                               bool* helpRequested);

    QString generationKey() const;
};
