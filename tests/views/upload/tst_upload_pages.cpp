// The two upload pages' state against the reference service, and the SFTP path against a
// private sshd.
#include "app/SharedFilesLoader.h"
#include "core/service/RepositoryHarness.h"
#include "fakes/DataPointAnswer.h"
#include "fakes/FakeFilePicker.h"
#include "fixtures/DemoAccounts.h"
#include "fixtures/SshServer.h"
#include "platform/share/InProcessShareReceiver.h"
#include "upload/FileCompatibility.h"
#include "upload/HostKeyStore.h"
#include "upload/SftpUploader.h"
#include "views/shared/ScreenSession.h"
#include "views/upload/FakeTransfer.h"
#include "views/upload/bloc/FileCubit.h"
#include "views/upload/bloc/FileKind.h"
#include "views/upload/bloc/VBoxDetailedState.h"
#include "views/upload/bloc/VBoxLSState.h"

#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using Kind = Messenger::Kind;

namespace {
// Waits up to 20 s for the bloc to leave its busy state; false means it never did, which the
// callers turn into a failed check.
template <class Bloc> bool settle(Bloc& bloc)
{
    return QTest::qWaitFor([&] { return !bloc.busy(); }, 20000);
}

// The service's own answer for the data point, with a password the server refuses.
QCoro::Task<std::optional<DatenpunktResponse>>
withWrongPassword(std::unique_ptr<Repository> repository, QString id)
{
    // Only the first point's password is replaced; the rest of the service's answer passes through
    // as given.
    auto answer = co_await repository->lists().getDatenpunkt(std::move(id));
    answer->dp.front().ftpPass = QString("falsch");
    co_return answer;
}

// Sets only the filter and the adapter; host, port and credentials stay unset, which is enough for
// cases that never connect.
DatenpunktModel dataPoint(const QString& filter, const QString& adapter = "Zelvora CSV")
{
    DatenpunktModel point;
    point.filter = filter;
    point.adapter = adapter;
    return point;
}
} // namespace

// Slots run in declaration order against one harness, one file holder and one picker, so what a
// case leaves meets the next; init resets connectivity, login, the file choice and the messages.
class UploadPagesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void fileKindIcons_data();
    void fileKindIcons();
    void chooseAndDeleteFile();
    void sharedFileBecomesTheChoice();
    void propertiesWithoutDataPoint();
    void hochladenOpensPageTwoOrRefuses();
    void compatibility_data();
    void compatibility();
    void desktopUploadThroughService();
    void phoneUploadBySftp_data();
    void phoneUploadBySftp();
    void successNeedsHundredPercent();

private:
    // Valid only after initTestCase has built the harness.
    RepositoryHarness& h() { return *m_harness; }
    RepositoryFactory factory()
    {
        // Each call of the returned factory asks the harness again, so every repository a page
        // takes comes from the harness at that moment.
        return [this] {
            return h().repository();
        };
    }
    std::unique_ptr<VBoxLSState> pageOne();
    VBoxDetailedState::Services pageTwoServices(PlatformKind platform);
    QString writeFile(const QString& name, qint64 bytes);

    std::unique_ptr<RepositoryHarness> m_harness;
    std::unique_ptr<ScreenSession> m_screens;
    // The one file choice both pages share in every case.
    FileCubit m_files;
    // Counts its openings across the whole run, which the opened checks rely on.
    FakeFilePicker m_picker;
};

void UploadPagesTest::initTestCase()
{
    m_harness = std::make_unique<RepositoryHarness>(QStringList{}, 5000);
    // Built after the harness because ScreenSession takes it by reference and sets its context, so
    // messages from the client land in m_screens.
    m_screens = std::make_unique<ScreenSession>(*m_harness);
    QVERIFY2(h().service.isRunning(), qPrintable(h().service.errorString()));
}

void UploadPagesTest::init()
{
    // Every case starts online and logged in as the reader, because cases switch connectivity off
    // or log in as other accounts.
    h().connectivity.connected = true;
    QVERIFY(h().logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    // An empty name and path with false clear any file an earlier case chose.
    m_files.sendFileData(QString(), QString(), false);
    // Each case then sees only its own messages.
    m_screens->clearMessages();
}

// A fresh page one per call, sharing the test's file holder and picker so their state carries
// between the page and the checks.
std::unique_ptr<VBoxLSState> UploadPagesTest::pageOne()
{
    return std::make_unique<VBoxLSState>(VBoxLSState::Services{
        factory(), h().prefs.get(), &m_screens->messenger, &m_files, &m_picker});
}

// Leaves dataPoints and transfers at their defaults; cases that need them set them on the returned
// copy.
VBoxDetailedState::Services UploadPagesTest::pageTwoServices(PlatformKind platform)
{
    VBoxDetailedState::Services services;
    services.repositories = factory();
    services.files = &m_files;
    services.messages = &m_screens->messenger;
    services.platform = PlatformFlags::of(platform);
    return services;
}

// Writes a file of the given size into the harness directory and returns its full path, or an
// empty string when it cannot be opened.
QString UploadPagesTest::writeFile(const QString& name, qint64 bytes)
{
    QFile file(h().dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    QByteArray content(bytes, '\0');
    // The bytes cycle through the 43 characters from '0' upwards: byte 0 is '0', byte 42 is 'Z',
    // byte 43 is '0' again, so a shifted or truncated copy fails the byte comparisons.
    for (qint64 i = 0; i < bytes; ++i) {
        content[i] = char('0' + i % 43);
    }
    file.write(content);
    return file.fileName();
}

void UploadPagesTest::fileKindIcons_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("kind");

    // Matching depends on exact spelling: JPG, PDF and CSV in capitals map, while JPEG, Pdf and
    // MP4 do not, and a name without a dot has no kind.
    QTest::newRow("jpeg") << "Zaehler.jpeg"
                          << "image";
    QTest::newRow("JPEG has none") << "Zaehler.JPEG"
                                   << "";
    QTest::newRow("JPG") << "Zaehler.JPG"
                         << "image";
    QTest::newRow("png") << "scan.png"
                         << "image";
    QTest::newRow("PDF") << "Ablesung.PDF"
                         << "pdf";
    QTest::newRow("Pdf has none") << "Ablesung.Pdf"
                                  << "";
    QTest::newRow("xml") << "export.xml"
                         << "xml";
    QTest::newRow("CSV") << "EXPORT.CSV"
                         << "csv";
    QTest::newRow("mp4") << "film.mp4"
                         << "video";
    QTest::newRow("MP4 has none") << "film.MP4"
                                  << "";
    QTest::newRow("no extension") << "README"
                                  << "";
}

void UploadPagesTest::fileKindIcons()
{
    QFETCH(QString, fileName);
    QFETCH(QString, kind);
    // The extension is cut from the name first, then mapped to the kind string the page uses for
    // its icon.
    QCOMPARE(FileKind::of(FileCompatibility::extensionOf(fileName)), kind);
}

void UploadPagesTest::chooseAndDeleteFile()
{
    const auto page = pageOne();
    QVERIFY(!page->fileChosen());
    QVERIFY(!page->uploadEnabled());

    // A cancelled and a failing picker choose nothing.
    m_picker.next = FilePick{};
    // The picker answers on the event loop, so the check waits on its opening counter.
    page->openFileExplorer(this);
    QTRY_COMPARE(m_picker.opened, 1);
    m_picker.next = FilePick{FilePick::Unsupported, {}, "no documents provider"};
    // The page logs the unsupported pick as a warning; declaring it here keeps it out of the
    // output and fails the case if it is not logged.
    QTest::ignoreMessage(QtWarningMsg, "Unsupported operation no documents provider");
    page->openFileExplorer(this);
    QTRY_COMPARE(m_picker.opened, 2);
    // A short wait lets any late answer from the picker land before checking that nothing was
    // chosen.
    QTest::qWait(10);
    QVERIFY(!page->fileChosen());

    m_picker.next = FilePick{
        FilePick::Picked, {{"Zaehler.jpeg", "/data/Zaehler.jpeg"}, {"b.csv", "/data/b.csv"}}, {}};
    page->openFileExplorer(this);
    QTRY_VERIFY(page->fileChosen());
    QCOMPARE(m_files.filePath(), QString("/data/Zaehler.jpeg"));
    // jpeg maps to image, as in fileKindIcons.
    QCOMPARE(page->fileKind(), QString("image"));
    QVERIFY(page->uploadEnabled());

    // A cancelled pick keeps the choice; delete clears it everywhere.
    m_picker.next = FilePick{};
    page->openFileExplorer(this);
    // The fourth opening: the counter includes the cancelled and the unsupported picks.
    QTRY_COMPARE(m_picker.opened, 4);
    QTest::qWait(10);
    QCOMPARE(m_files.fileName(), QString("Zaehler.jpeg"));
    page->deleteFile();
    // Delete clears the page and the shared holder alike, so page two would see no file either.
    QVERIFY(!page->fileChosen());
    QVERIFY(!m_files.chosen());
    QCOMPARE(m_files.filePath(), QString());
}

void UploadPagesTest::sharedFileBecomesTheChoice()
{
    // The stand-in receiver takes the files named on the command line; options are no files.
    const QString shared = writeFile("Zaehler.csv", 10);
    // The first argument, the --service-url option, the missing absent.csv and the directory
    // itself are left out; the two written files remain, in argument order.
    const QStringList named = SharedFilesLoader::filesNamedIn(
        {"Zelvora", "--service-url=http://127.0.0.1:1", shared, h().dir.filePath("absent.csv"),
         h().dir.path(), writeFile("second.xml", 10)});
    QCOMPARE(named, (QStringList{shared, h().dir.filePath("second.xml")}));

    InProcessShareReceiver receiver;
    SharedFilesLoader loader(receiver, m_files);
    const auto page = pageOne();
    // The share lands at once: the page reports the choice right after share returns, with no
    // wait.
    receiver.share(named);
    QVERIFY(page->fileChosen());
    QCOMPARE(page->fileName(), QString("Zaehler.csv"));
    QCOMPARE(m_files.filePath(), shared);
    QVERIFY(page->uploadEnabled());
}

void UploadPagesTest::propertiesWithoutDataPoint()
{
    // An account with no property holding a data point.
    QVERIFY(h().logIn(DemoAccounts::noRights.login, DemoAccounts::noRights.password));
    const auto page = pageOne();
    // fetchBoxLS loads the upload choice, the properties with a data point, in the background.
    page->bloc()->fetchBoxLS();
    QVERIFY(settle(*page->bloc()));
    QCOMPARE(page->bloc()->kind(), GetLSBloc::LSListError);
    QCOMPARE(page->bloc()->message(), QString("Kein Datenpunkt gefunden."));
}

void UploadPagesTest::hochladenOpensPageTwoOrRefuses()
{
    const auto page = pageOne();
    page->bloc()->fetchBoxLS();
    QVERIFY(settle(*page->bloc()));
    QCOMPARE(page->bloc()->kind(), GetLSBloc::LSLoaded);
    // The reader account has exactly one property with a data point.
    QCOMPARE(page->bloc()->listModel()->rowCount(), 1);
    QSignalSpy details(page.get(), &VBoxLSState::detailsRequested);
    QSignalSpy refused(page.get(), &VBoxLSState::uploadRefused);

    // upload(0) asks for page two with the row's guid as argument 0 and the row itself as argument
    // 1.
    page->upload(0);
    QTRY_COMPARE(details.size(), 1);
    QVERIFY(!details.first().at(0).toString().isEmpty());
    QCOMPARE(details.first().at(1).value<PropertyRow>().nr,
             QString(DemoAccounts::propertyWithDataPoint));

    // Offline, the same press is refused with the reason "offline", and no second details request
    // follows.
    h().connectivity.connected = false;
    page->upload(0);
    QTRY_COMPARE(refused.size(), 1);
    QCOMPARE(refused.first().at(0).toString(), QString("offline"));
    QCOMPARE(details.size(), 1);
}

void UploadPagesTest::compatibility_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QList<DatenpunktModel>>("points");
    QTest::addColumn<bool>("compatible");
    QTest::addColumn<QString>("status");

    const QList<DatenpunktModel> csv{dataPoint("*.csv")};
    // Matching is case-sensitive on the extension: .CSV against *.csv is refused, and the status
    // names both the file's extension and the filter.
    QTest::newRow("export.csv") << "export.csv" << csv << true << "";
    QTest::newRow("EXPORT.CSV") << "EXPORT.CSV" << csv << false
                                << "Dateiformat .CSV nicht kompatibel mit *.csv.";
    QTest::newRow("pdf") << "Zaehler.pdf" << csv << false
                         << "Dateiformat .pdf nicht kompatibel mit *.csv.";
    // With two points only the first one's filter is checked, so a pdf is refused although the
    // second point accepts *.pdf.
    QTest::newRow("two data points, the first counts")
        << "Zaehler.pdf" << QList<DatenpunktModel>{dataPoint("*.csv"), dataPoint("*.pdf", "PDF")}
        << false << "Dateiformat .pdf nicht kompatibel mit *.csv.";
}

void UploadPagesTest::compatibility()
{
    QFETCH(QString, fileName);
    QFETCH(QList<DatenpunktModel>, points);
    QFETCH(bool, compatible);
    QFETCH(QString, status);

    // A made-up path is enough: this case never uploads.
    m_files.sendFileData(fileName, "/data/" + fileName, true);
    auto services = pageTwoServices(PlatformKind::Linux);
    services.dataPoints = [points](QString) {
        return dataPointAnswer(points);
    };
    VBoxDetailedState page(services, "guid", {{"nr", "1002"}});
    QTRY_VERIFY(!page.loading());
    // The last row's second point has another adapter, so this check also shows the page takes the
    // first point.
    QCOMPARE(page.adapter(), QString("Zelvora CSV"));
    QCOMPARE(page.compatible(), compatible);
    QCOMPARE(page.statusText(), status);
}

void UploadPagesTest::desktopUploadThroughService()
{
    // 20000 patterned bytes to compare against what the service stores.
    const QString path = writeFile("export.csv", 20000);
    m_files.sendFileData("export.csv", path, true);
    // The structured binding takes the guid and whether it was found for the property with a data
    // point.
    const auto [guid, found] =
        QCoro::waitFor(h().repository()->lsGUID(DemoAccounts::propertyWithDataPoint));
    QVERIFY(found);
    VBoxDetailedState page(pageTwoServices(PlatformKind::Linux), guid,
                           {{"nr", DemoAccounts::propertyWithDataPoint}});
    QTRY_VERIFY(!page.loading());
    QVERIFY(page.compatible());
    QSignalSpy succeeded(&page, &VBoxDetailedState::uploadSucceeded);
    QList<int> progress;
    // Records the progress at every upload change, to check its order afterwards.
    connect(&page, &VBoxDetailedState::uploadChanged, this,
            [&] { progress.append(page.progress()); });

    page.upload();
    QVERIFY(succeeded.wait(10000));
    // Shown as on the SFTP path: from 0 up while bytes go, the bar gone once it is done.
    QCOMPARE(progress.first(), 0);
    QVERIFY(std::any_of(progress.cbegin(), progress.cend(), [](int p) { return p > 0; }));
    QCOMPARE(progress.last(), -1);
    // Disconnects so confirmSuccess and later emissions no longer append to progress.
    disconnect(&page, &VBoxDetailedState::uploadChanged, this, nullptr);
    // The reference service records each upload; exactly one arrived, and the file it stored
    // matches the sent one.
    const auto uploads = h().service.uploads();
    QCOMPARE(uploads.size(), std::size_t(1));
    QFile stored(QString::fromStdString(uploads[0]["file"].get<std::string>()));
    QFile sent(path);
    QVERIFY(stored.open(QIODevice::ReadOnly) && sent.open(QIODevice::ReadOnly));
    QVERIFY(stored.readAll() == sent.readAll());

    // "Ok": no file is chosen any more, so page 1 shows its file button again.
    page.confirmSuccess();
    QVERIFY(!m_files.chosen());
    QCOMPARE(m_files.fileName(), QString());

    // The service refuses another data point's credentials: its message, and no dialog.
    m_files.sendFileData("export.csv", path, true);
    auto services = pageTwoServices(PlatformKind::Linux);
    // Every dataPoints call returns the service's own point with the wrong password.
    services.dataPoints = [this](QString id) {
        return withWrongPassword(h().repository(), std::move(id));
    };
    VBoxDetailedState refused(services, guid, {});
    QTRY_VERIFY(!refused.loading());
    QSignalSpy refusedSucceeded(&refused, &VBoxDetailedState::uploadSucceeded);
    refused.upload();
    // Waits for the upload to end instead of a signal, since no success is expected.
    QTRY_VERIFY(!refused.uploading());
    QCOMPARE(refusedSucceeded.size(), 0);
    // The last message carries the service's reason behind the upload-failed prefix.
    QCOMPARE(m_screens->messages().last().text,
             QString("Upload Fehlgeschlagen: Upload abgelehnt: Zugangsdaten ungültig."));
}

void UploadPagesTest::phoneUploadBySftp_data()
{
    // Names the one failure each row injects: none, the password, the port or the recorded host
    // key.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("succeeds");

    QTest::newRow("arrives") << "" << true;
    QTest::newRow("wrong password") << "password" << false;
    QTest::newRow("unreachable host") << "port" << false;
    QTest::newRow("changed host key") << "hostKey" << false;
}

void UploadPagesTest::phoneUploadBySftp()
{
    QFETCH(QString, failure);
    QFETCH(bool, succeeds);
    if (const QString reason = SshServer::skipReason(); !reason.isEmpty()) {
        QSKIP(qPrintable(reason));
    }
    SshServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));

    DatenpunktModel point = dataPoint("*.csv");
    point.host = QString("127.0.0.1");
    point.port = QString::number(server.port());
    point.ftpUser = server.user();
    // Only the password row gets a wrong password; the others use the server's.
    point.ftpPass = failure == "password" ? "falsch" : server.password();
    point.ftpPfad = server.uploadDirectory();
    QTcpServer closed;
    if (failure == "port") {
        // Port 0 lets the system pick a free port; closing it right away leaves a local port with
        // nothing listening, so the connection is refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        point.port = QString::number(closed.serverPort());
        closed.close();
    }
    // The same host:port text plants the key below and forgets it at the end.
    const QString endpoint = "127.0.0.1:" + *point.port;
    // Keys are kept in the shared prefs, so they outlive this row unless forgotten.
    HostKeyStore keys(*h().prefs);
    if (failure == "hostKey") {
        // A recorded key the server's real key cannot match, so the uploader meets a changed key.
        keys.remember(endpoint, {"ssh-ed25519", "SHA256:recorded-for-another-server"});
    }
    auto services = pageTwoServices(PlatformKind::Android);
    services.dataPoints = [point](QString) {
        return dataPointAnswer({point});
    };
    // Captures keys by reference; the uploader is only built during upload, while keys is still in
    // scope.
    services.transfers = [&keys](const SftpAccess& access, QObject* parent) -> FileTransfer* {
        return new SftpUploader(access, keys, parent);
    };
    // 1 MiB, or 1048576 bytes, compared whole after arrival.
    const QString path = writeFile("Zaehler.csv", 1024 * 1024);
    m_files.sendFileData("Zaehler.csv", path, true);
    VBoxDetailedState page(services, "guid", {});
    QTRY_VERIFY(!page.loading());
    QSignalSpy succeeded(&page, &VBoxDetailedState::uploadSucceeded);

    page.upload();
    // uploading is already true when upload returns, before any transfer event.
    QVERIFY(page.uploading());
    // Every row, success or not, must leave the uploading state within 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(!page.uploading(), 30000);
    QCOMPARE(succeeded.size(), succeeds ? 1 : 0);
    const QString arrived = QDir(server.uploadDirectory()).filePath("Zaehler.csv");
    // A failed upload leaves no file behind, not even a partial one.
    QCOMPARE(QFile::exists(arrived), succeeds);
    if (succeeds) {
        QFile sent(path);
        QFile received(arrived);
        QVERIFY(sent.open(QIODevice::ReadOnly) && received.open(QIODevice::ReadOnly));
        QVERIFY(sent.readAll() == received.readAll());
    }
    // Only a changed host key is worth a message; the other failures end quietly.
    const bool keyMessage = !m_screens->messages().isEmpty() &&
                            m_screens->messages().last().kind == Kind::Error &&
                            m_screens->messages().last().text.contains("Schlüssel");
    QCOMPARE(keyMessage, failure == "hostKey");
    // Without this the planted key would carry into later rows and cases through the shared prefs.
    keys.forget(endpoint);
}

void UploadPagesTest::successNeedsHundredPercent()
{
    m_files.sendFileData("Zaehler.csv", "/data/Zaehler.csv", true);
    // The transfer factory captures percents by reference, so reassigning it below changes what
    // the next page's transfer reports.
    QList<int> percents{10, 50, 99};
    // The iOS flags make this page use services.transfers as well.
    auto services = pageTwoServices(PlatformKind::IOS);
    services.dataPoints = [](QString) -> QCoro::Task<std::optional<DatenpunktResponse>> {
        DatenpunktModel point = dataPoint("*.csv");
        // Host and port are never contacted: the fake transfer ignores its access.
        point.host = QString("sftp.example.org");
        point.port = QString("22");
        co_return DatenpunktResponse{{point}};
    };
    services.transfers = [&percents](const SftpAccess&, QObject* parent) -> FileTransfer* {
        return new FakeTransfer(percents, TransferOutcome::Uploaded, parent);
    };
    VBoxDetailedState stuck(services, "guid", {});
    QTRY_VERIFY(!stuck.loading());
    QSignalSpy stuckSucceeded(&stuck, &VBoxDetailedState::uploadSucceeded);
    // The transfer reports 10, 50 and 99, then Uploaded; without a 100 the page must not count it
    // as success.
    stuck.upload();
    QTRY_VERIFY(!stuck.uploading());
    QCOMPARE(stuckSucceeded.size(), 0);

    // 40 then 100: the same outcome now ends in success.
    percents = {40, 100};
    VBoxDetailedState complete(services, "guid", {});
    QTRY_VERIFY(!complete.loading());
    QSignalSpy completeSucceeded(&complete, &VBoxDetailedState::uploadSucceeded);
    complete.upload();
    // wait returns at the first emission, or false after 5 s.
    QVERIFY(completeSucceeded.wait(5000));
}

QTEST_GUILESS_MAIN(UploadPagesTest)
#include "tst_upload_pages.moc"
