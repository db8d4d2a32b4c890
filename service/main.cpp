/*
 * Starts the local service. It parses options, opens or regenerates the demo database in the data
 * folder, requires the folder to be private, writes a control token, then builds the shared
 * objects and route groups and listens on localhost. All objects are locals of main, passed around
 * by reference, so each is declared before anything that uses it and all of them live until exec
 * returns. The first line on stdout announces the port.
 */
#include "ControlRoutes.h"
#include "ControlToken.h"
#include "DemoData.h"
#include "FaultInjector.h"
#include "LoginThrottle.h"
#include "MeterAccess.h"
#include "MeterRoutes.h"
#include "PasswordCheck.h"
#include "PortalRoutes.h"
#include "PropertyCatalog.h"
#include "PropertyRoutes.h"
#include "ReadingLedger.h"
#include "RequestJournal.h"
#include "ServiceDatabase.h"
#include "ServiceOptions.h"
#include "ServiceServer.h"
#include "SessionGuard.h"
#include "SessionRoutes.h"
#include "SessionTable.h"
#include "UploadRoutes.h"
#include "UserDirectory.h"
#include "WriteRoutes.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

constexpr QFileDevice::Permissions ownerReadWrite =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The folder holds the control token, the users' hashes and the uploaded meter files: only
// the service's user may read it. A folder others can open is refused rather than narrowed (it
// may be a shared one such as /tmp); files of older runs made with looser modes are tightened.
bool makePrivate(const QString& dataDir, const QString& databasePath)
{
    // Only group and other bits are checked on the folder; its owner bits are left as they are.
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
    if ((QFile::permissions(dataDir) & others) != 0)
        return false;
    // The database and, when present, its -wal and -shm files are each set to owner read and
    // write.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString file = databasePath + QLatin1String(suffix);
        if (QFile::exists(file) && !QFile::setPermissions(file, ownerReadWrite))
            return false;
    }
    return true;
}

QString databasePath(const ServiceOptions& options)
{
    return QDir(options.dataDir).filePath(QStringLiteral("zelvora-service.sqlite"));
}

// Opens the data folder's database, generating the demo data when asked to, when there is
// none yet, or when it was generated with other options.
std::unique_ptr<ServiceDatabase> openData(const ServiceOptions& options, const QString& uploadDir,
                                          QString* error)
{
    const QString path = databasePath(options);
    auto db = std::make_unique<ServiceDatabase>(path);
    // An existing database is kept only when no reset was asked for and its stored generation key
    // equals that of the current options.
    if (!options.reset && QFile::exists(path)) {
        if (!db->open(error))
            return nullptr;
        if (db->meta(QStringLiteral("generation")) == options.generationKey())
            return db;
        qInfo("the data folder was generated with other options; generating it anew");
    }
    // The old database object is dropped before its files are removed, and a new one is made on
    // the emptied path.
    db.reset();
    ServiceDatabase::removeFiles(path);
    // Uploads belong to the old database's rows, so they are removed with it.
    QDir(uploadDir).removeRecursively();
    db = std::make_unique<ServiceDatabase>(path);
    if (!db->open(error))
        return nullptr;
    // A DatabaseError from the schema or the demo data is reported through error and yields no
    // database.
    try {
        db->createSchema();
        DemoData(*db, options).generate();
    } catch (const DatabaseError& e) {
        *error = QString::fromUtf8(e.what());
        return nullptr;
    }
    return db;
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef Q_OS_UNIX
    // Everything the service makes (database, its WAL files, uploads) is its user's alone.
    ::umask(077);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelvora-service"));
    qSetMessagePattern(QStringLiteral("zelvora-service: %{message}"));

    QString error;
    bool helpRequested = false;
    const auto options = ServiceOptions::parse(app.arguments(), &error, &helpRequested);
    if (!options) {
        std::fprintf(helpRequested ? stdout : stderr, "%s\n", qUtf8Printable(error));
        // Help exits with 0 on stdout and bad options with 2 on stderr; every later start-up
        // failure returns 1.
        return helpRequested ? 0 : 2;
    }
    if (!QDir().mkpath(options->dataDir)) {
        std::fprintf(stderr, "cannot create the data folder %s\n",
                     qUtf8Printable(options->dataDir));
        return 1;
    }
    const QString uploadDir = QDir(options->dataDir).filePath(QStringLiteral("uploads"));
    const auto db = openData(*options, uploadDir, &error);
    if (!db) {
        std::fprintf(stderr, "cannot open the database: %s\n", qUtf8Printable(error));
        return 1;
    }
    // Checked after openData, so a freshly made database's files already exist and get their
    // modes.
    if (!makePrivate(options->dataDir, databasePath(*options))) {
        std::fprintf(stderr,
                     "the data folder %s must be private (mode 0700) or new; others can open it\n",
                     qUtf8Printable(options->dataDir));
        return 1;
    }
    const ControlToken token;
    const QString tokenPath =
        QDir(options->dataDir).filePath(QLatin1String(ControlToken::fileName));
    if (!token.writeTo(tokenPath, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qUtf8Printable(tokenPath),
                     qUtf8Printable(error));
        return 1;
    }

    // Construction follows dependencies: the guard needs sessions and users, access needs the
    // catalog, and the server and routes need all of these.
    SessionTable sessions(options->sessionIdleSeconds);
    UserDirectory users(*db);
    SessionGuard guard(sessions, users);
    PropertyCatalog catalog(*db);
    ReadingLedger ledger(*db);
    MeterAccess access(catalog);
    FaultInjector faults;
    RequestJournal journal;

    PasswordCheck passwordCheck;

    ServiceServer server(faults, journal, token, *options);
    // Two separate throttles keep PIN failures and password failures counted apart.
    LoginThrottle pinLogins;
    LoginThrottle passwordLogins;
    SessionRoutes sessionRoutes(users, sessions, guard, {pinLogins, passwordLogins}, passwordCheck,
                                *options);
    PropertyRoutes propertyRoutes(catalog, guard, *options);
    MeterRoutes meterRoutes(catalog, ledger, access, guard);
    WriteRoutes writeRoutes(catalog, ledger, access, guard);
    UploadRoutes uploadRoutes(catalog, *db, uploadDir);
    // The control routes get the same session table, ledger, journal, uploads and password check
    // that the public routes use.
    ControlRoutes controlRoutes(faults, sessions, ledger, journal, uploadRoutes, passwordCheck);
    PortalRoutes portalRoutes(*db);
    sessionRoutes.registerOn(server);
    propertyRoutes.registerOn(server);
    meterRoutes.registerOn(server);
    writeRoutes.registerOn(server);
    uploadRoutes.registerOn(server);
    controlRoutes.registerOn(server);
    portalRoutes.registerOn(server);

    // Bound to the loopback address only; a returned port of 0 means listening failed.
    const quint16 port = server.listen(QHostAddress::LocalHost, options->port);
    if (port == 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", unsigned(options->port));
        return 1;
    }
    // Tests and the demo script read this first line to learn the port; the control token is
    // in its file by now.
    std::printf("listening on http://127.0.0.1:%u\n", unsigned(port));
    // Flushed at once, because stdout is buffered when it is a pipe and the reader waits for this
    // line.
    std::fflush(stdout);
    return app.exec();
}
