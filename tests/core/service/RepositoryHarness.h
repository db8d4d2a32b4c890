#pragma once

#include "ClientStack.h"
#include "fixtures/ReferenceService.h"

#include <QTemporaryDir>

// Holds the service so that it runs before the client side is built.
struct ServiceHolder
{
    explicit ServiceHolder(QStringList arguments) : service(std::move(arguments)) {}
    ReferenceService service;
    QTemporaryDir dir;
};

// A fresh reference service and the application's client side pointed at it.
class RepositoryHarness : public ServiceHolder, public ClientStack
{
public:
    explicit RepositoryHarness(QStringList serviceArguments = {}, int transferTimeoutMs = 30000);

    // Logs in through the service and opens the session.
    bool logIn(const char* login, const char* password);
    struct Meter
    {
        QString lsNr;
        QString ident;
    };
    // Flat meters the logged-in user may read, walked through the lists.
    std::vector<Meter> writableMeters(std::size_t wanted);
    // Requests the service received for paths starting with prefix.
    nlohmann::ordered_json requestsTo(const QString& prefix);
};
