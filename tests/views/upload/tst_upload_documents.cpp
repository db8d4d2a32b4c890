// A phone's picker hands over a document address (content://), not a path: both upload pages
// take it as it is, and the SFTP upload reads it through the opener, never as a local file.
#include "fakes/DataPointAnswer.h"
#include "fakes/FakeFilePicker.h"
#include "fakes/MessageRecorder.h"
#include "fixtures/SshServer.h"
#include "preferences/SettingsPreferences.h"
#include "upload/HostKeyStore.h"
#include "upload/SftpUploader.h"
#include "views/upload/bloc/FileCubit.h"
#include "views/upload/bloc/VBoxDetailedState.h"
#include "views/upload/bloc/VBoxLSState.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class UploadDocumentsTest : public QObject
{
    Q_OBJECT
private slots:
    void contentAddressFromThePicker();
};

void UploadDocumentsTest::contentAddressFromThePicker()
{
    // Skips when the server fixture reports a reason it cannot run here.
    if (const QString reason = SshServer::skipReason(); !reason.isEmpty()) {
        QSKIP(qPrintable(reason));
    }
    SshServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    QTemporaryDir local;
    SettingsPreferences prefs(local.filePath("prefs.ini"));
    FileCubit files;
    FakeFilePicker picker;
    // Where the document provider keeps it; only the opener knows.
    const QString address =
        "content://com.android.providers.downloads.documents/document/msf%3A1042";
    // The bytes behind the address sit in a plain temporary file, 5000 bytes of 'z', which only
    // the opener below maps the address to.
    QFile document(local.filePath("msf-1042"));
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.write(QByteArray(5000, 'z'));
    document.close();

    // One picked document named Zaehler.csv at the content address; page one must keep that
    // address as the chosen path.
    picker.next = FilePick{FilePick::Picked, {{"Zaehler.csv", address}}, {}};
    MessageRecorder messages;
    // The repository factory is left empty; the file choice below runs without it.
    VBoxLSState pageOne({{}, &prefs, &messages, &files, &picker});
    pageOne.openFileExplorer(this);
    QTRY_VERIFY(pageOne.fileChosen());
    QCOMPARE(files.filePath(), address);
    QCOMPARE(pageOne.fileName(), QString("Zaehler.csv"));

    QStringList opened;
    // Records every address the uploader asks to open and serves the temporary file only for the
    // expected address; any other address gets a QFile with an empty name, whose open fails.
    const FileOpener open = [&](const QString& asked) -> std::unique_ptr<QIODevice> {
        opened.append(asked);
        auto file = std::make_unique<QFile>(asked == address ? document.fileName() : QString());
        file->open(QIODevice::ReadOnly);
        return file;
    };
    HostKeyStore keys(prefs);
    DatenpunktModel point;
    point.filter = QString("*.csv");
    point.host = QString("127.0.0.1");
    point.port = QString::number(server.port());
    point.ftpUser = server.user();
    point.ftpPass = server.password();
    point.ftpPfad = server.uploadDirectory();
    VBoxDetailedState::Services services;
    services.files = &files;
    // Android flags make page two upload through services.transfers, the SFTP uploader built
    // below.
    services.platform = PlatformFlags::of(PlatformKind::Android);
    // Whatever id is asked, the answer is this one point with the server's credentials and a *.csv
    // filter that Zaehler.csv matches.
    services.dataPoints = [point](QString) {
        return dataPointAnswer({point});
    };
    services.transfers = [&](const SftpAccess& access, QObject* parent) -> FileTransfer* {
        return new SftpUploader(access, keys, parent, open);
    };
    // Page two reads the chosen file from the same FileCubit page one wrote to.
    VBoxDetailedState pageTwo(services, "guid", {});
    QTRY_VERIFY(!pageTwo.loading());
    QVERIFY(pageTwo.compatible());
    QSignalSpy succeeded(&pageTwo, &VBoxDetailedState::uploadSucceeded);
    pageTwo.upload();
    // Allows up to 30 s for the SFTP transfer to report success.
    QVERIFY(succeeded.wait(30000));

    // The opener was asked exactly once, for the content address, and for nothing else.
    QCOMPARE(opened, QStringList{address});
    QFile received(QDir(server.uploadDirectory()).filePath("Zaehler.csv"));
    QVERIFY(document.open(QIODevice::ReadOnly) && received.open(QIODevice::ReadOnly));
    // The 5000 source bytes and the received file must match byte for byte.
    QVERIFY(document.readAll() == received.readAll());
}

QTEST_GUILESS_MAIN(UploadDocumentsTest)
#include "tst_upload_documents.moc"
