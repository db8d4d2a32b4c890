#pragma once

#include "HttpReply.h"

#include <QString>

#include <nlohmann/json.hpp>

class PropertyCatalog;
class ServiceDatabase;
class ServiceServer;
struct ServiceRequest;

// "/vBox/Upload/<transfer user>/<transfer password>": stores the raw body as a file of the
// data point under <data>/uploads/<data point>/.
class UploadRoutes
{
public:
    UploadRoutes(const PropertyCatalog& catalog, ServiceDatabase& db, QString uploadDir);

    void registerOn(ServiceServer& server);
    // For test assertions: the stored files, oldest first.
    nlohmann::ordered_json uploads() const;

private:
    HttpReply upload(const ServiceRequest& request);

    const PropertyCatalog& m_catalog;
    ServiceDatabase& m_db;
    QString m_uploadDir;
    int m_sequence = 0;
};
