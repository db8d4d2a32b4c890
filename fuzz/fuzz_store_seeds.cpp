// Writes seeds for fuzz_store_reader: the list answers among the given service bodies, decoded
// and stored as the application stores them, and one value of every plain kind.
//   fuzz_store_seeds <output folder> <service body files...>
#include "StoreRecordAdapters.h"
#include "json/BoundedJson.h"
#include "json/JsonDecodeError.h"
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/StoreWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// A failed open or a short write is only reported on stderr, so the other seeds are still written.
void save(const QDir& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    }
}

// Writes one seed when the body decodes as Response; other shapes throw JsonDecodeError and are
// skipped silently.
template <class Response>
void storeIfDecodable(const QDir& folder, const QString& name, const nlohmann::ordered_json& json)
{
    try {
        const Response response = Response::fromJson(json);
        StoreWriter writer(storeRecordAdapters());
        writer.writeRecord(response);
        // The suffix is typeid's implementation-defined name, so the five response types decoded
        // from one body get separate files.
        save(folder, name + QLatin1Char('.') + QLatin1String(typeid(Response).name()),
             writer.bytes());
    } catch (const JsonDecodeError&) {
    }
}

void storePlainValues(const QDir& folder)
{
    StoreWriter writer(storeRecordAdapters());
    // One list with a null, both booleans, a negative integer, a double and a non-ASCII string,
    // followed by a map of a string and an integer.
    writer.write(StoreList{StoreValue(), false, true, qint64(-7), 2.5, QStringLiteral("Küche")});
    writer.write(StoreMap{{QStringLiteral("lsNr"), QStringLiteral("1001")},
                          {QStringLiteral("count"), qint64(3)}});
    save(folder, QStringLiteral("plain_values"), writer.bytes());
}

} // namespace

int main(int argc, char* argv[])
{
    // Body files are optional: given only the folder, the run writes just the plain values.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> <service body files...>\n", argv[0]);
        return 2;
    }
    // The folder is not created; if it is missing, each save reports a failure.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    storePlainValues(folder);
    for (int i = 2; i < argc; ++i) {
        QFile body(QString::fromLocal8Bit(argv[i]));
        // Bodies that cannot be opened are skipped.
        if (!body.open(QIODevice::ReadOnly)) {
            continue;
        }
        const auto json = BoundedJson::parse(body.readAll().toStdString());
        // Only the last suffix is dropped, so "answer.ls.json" gives "answer.ls".
        const QString name = QFileInfo(body).completeBaseName();
        storeIfDecodable<LSResponse>(folder, name, json);
        storeIfDecodable<WohnungResponse>(folder, name, json);
        storeIfDecodable<ZaehlerResponse>(folder, name, json);
        storeIfDecodable<LSZaehlerResponse>(folder, name, json);
        storeIfDecodable<ZaehlerWertResponse>(folder, name, json);
    }
    return 0;
}
