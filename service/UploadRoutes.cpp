/*
 * Accepts raw uploads on paths below /vBox/Upload and checks the transfer user and password in the
 * path against the catalog. It writes the body to a file under the upload folder and records the
 * file in the uploads table. uploads() reads that table back with the data point's ident.
 */
#include "UploadRoutes.h"

#include "JsonFields.h"
#include "PropertyCatalog.h"
#include "ServiceDatabase.h"
#include "ServiceServer.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

UploadRoutes::UploadRoutes(const PropertyCatalog& catalog, ServiceDatabase& db, QString uploadDir)
    : m_catalog(catalog), m_db(db), m_uploadDir(std::move(uploadDir))
{}

void UploadRoutes::registerOn(ServiceServer& server)
{
    server.routeBelow(ServiceServer::Method::Post, QStringLiteral("/vBox/Upload"),
                      ServiceServer::Body::Raw,
                      [this](const ServiceRequest& r) { return upload(r); });
}

HttpReply UploadRoutes::upload(const ServiceRequest& request)
{
    // segments: "vBox", "Upload", user, password; each decoded on its own.
    const auto dataPoint =
        request.segments.size() == 4
            ? m_catalog.dataPointForTransfer(request.segments[2], request.segments[3])
            : std::nullopt;
    // Wrong credentials and a path without exactly four segments both end here with status 500.
    if (!dataPoint)
        return HttpReply::failure("Upload abgelehnt: Zugangsdaten ungültig.", 500);
    if (request.body.isEmpty())
        return HttpReply::failure("Upload abgelehnt: Keine Daten empfangen.", 400);

    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The file name is the UTC time to the millisecond plus the running count; sequence 7 gives
    // "<ident>/<time>-7.dat". The count keeps two uploads within one millisecond apart.
    const QString relative =
        QStringLiteral("%1/%2-%3.dat")
            .arg(dataPoint->ident, now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
            .arg(++m_sequence);
    const QString path = QDir(m_uploadDir).filePath(relative);
    // Creates the data point's folder on its first upload.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and only commit moves it into place, so a failed write
    // leaves no partial file under the real name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(request.body) != request.body.size() ||
        !file.commit()) {
        qWarning("cannot store an upload: %s", qUtf8Printable(file.errorString()));
        return HttpReply::failure("Upload fehlgeschlagen: Datei konnte nicht gespeichert werden.",
                                  500);
    }
    // The row keeps the path relative to the upload folder; uploads() joins it back onto that
    // folder.
    m_db.run(
        QStringLiteral("INSERT INTO uploads (datapoint_id, file, size, at) VALUES (?, ?, ?, ?)"),
        {dataPoint->id, relative, request.body.size(), now.toString(Qt::ISODate)});
    return HttpReply::success("Datei gespeichert.", JsonFields::utf8(relative));
}

nlohmann::ordered_json UploadRoutes::uploads() const
{
    // Ordered by row id, so the oldest upload comes first.
    QSqlQuery query =
        m_db.run(QStringLiteral("SELECT d.ident, u.file, u.size, u.at FROM uploads u"
                                " JOIN datapoints d ON d.id = u.datapoint_id ORDER BY u.id"));
    auto list = nlohmann::ordered_json::array();
    while (query.next()) {
        list.push_back(
            {{"dataPoint", JsonFields::utf8(query.value(0).toString())},
             {"file", JsonFields::utf8(QDir(m_uploadDir).filePath(query.value(1).toString()))},
             {"size", query.value(2).toLongLong()},
             {"at", JsonFields::utf8(query.value(3).toString())}});
    }
    return list;
}
