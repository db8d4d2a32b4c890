#include "fakes/LogCapture.h"
#include "fixtures/SshServer.h"
#include "preferences/SettingsPreferences.h"
#include "upload/HostKeyStore.h"
#include "upload/SftpUploader.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The SFTP upload against a real OpenSSH server on 127.0.0.1.
class SftpUploadTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fileArrivesWhole();
    void failuresEndTheUpload_data();
    void failuresEndTheUpload();
    void changedHostKeyIsRefused();
    void cancelRemovesTheTemporaryFile();
    void closingThePageCancels();

private:
    struct Run
    {
        TransferOutcome outcome;
        QList<int> progress;
    };
    SftpAccess access(const SshServer& server) const;
    QString writeFile(const QString& name, qint64 bytes, bool random = true);
    Run upload(SftpUploader& uploader, const QString& path);

    std::unique_ptr<SshServer> m_server;
    QTemporaryDir m_local;
    std::unique_ptr<SettingsPreferences> m_prefs;
    std::unique_ptr<HostKeyStore> m_keys;
    std::unique_ptr<LogCapture> m_log;
};

void SftpUploadTest::initTestCase()
{
    if (const QString reason = SshServer::skipReason(); !reason.isEmpty()) {
        QSKIP(qPrintable(reason));
    }
    // After the test library has installed its own handler, which this one passes lines on to.
    m_log = std::make_unique<LogCapture>();
    m_server = std::make_unique<SshServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    m_prefs = std::make_unique<SettingsPreferences>(m_local.filePath("prefs.ini"));
    m_keys = std::make_unique<HostKeyStore>(*m_prefs);
}

SftpAccess SftpUploadTest::access(const SshServer& server) const
{
    return {"127.0.0.1", server.port(), server.user(), server.password(), server.uploadDirectory()};
}

QString SftpUploadTest::writeFile(const QString& name, qint64 bytes, bool random)
{
    QFile file(m_local.filePath(name));
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    QByteArray block(1024 * 1024, '\0');
    for (qint64 left = bytes; left > 0; left -= block.size()) {
        if (random) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()),
                                                  block.size() / 4);
        }
        file.write(block.constData(), std::min<qint64>(left, block.size()));
    }
    return file.fileName();
}

SftpUploadTest::Run SftpUploadTest::upload(SftpUploader& uploader, const QString& path)
{
    Run run{TransferOutcome::TransferFailed, {}};
    QSignalSpy finished(&uploader, &FileTransfer::finished);
    connect(&uploader, &FileTransfer::progressChanged, this,
            [&run](int percent) { run.progress.append(percent); });
    uploader.start(path);
    if (finished.wait(60000)) {
        run.outcome = finished.first().first().value<TransferOutcome>();
    }
    disconnect(&uploader, &FileTransfer::progressChanged, this, nullptr);
    return run;
}

void SftpUploadTest::fileArrivesWhole()
{
    const QString path = writeFile("Zaehler.csv", 1024 * 1024);
    SftpUploader uploader(access(*m_server), *m_keys);
    const Run run = upload(uploader, path);

    QCOMPARE(run.outcome, TransferOutcome::Uploaded);
    QCOMPARE(run.progress.last(), 100);
    QCOMPARE(run.progress.count(100), 1);
    QVERIFY(std::is_sorted(run.progress.cbegin(), run.progress.cend()));
    QFile sent(path);
    QFile arrived(QDir(m_server->uploadDirectory()).filePath("Zaehler.csv"));
    QVERIFY(sent.open(QIODevice::ReadOnly) && arrived.open(QIODevice::ReadOnly));
    QVERIFY(sent.readAll() == arrived.readAll());
    QCOMPARE(QDir(m_server->uploadDirectory()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Zaehler.csv"});
    QVERIFY(m_keys->knownKey(uploader.access().endpoint()).has_value());

    // A second upload of the same name replaces the first.
    const QString smaller = writeFile("Zaehler.csv", 1000);
    QCOMPARE(upload(uploader, smaller).outcome, TransferOutcome::Uploaded);
    QCOMPARE(QFileInfo(arrived.fileName()).size(), 1000);
    QVERIFY(!m_log->text().contains(m_server->password()));
}

void SftpUploadTest::failuresEndTheUpload_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<TransferOutcome>("outcome");

    QTest::newRow("wrong password") << "password" << TransferOutcome::AuthenticationFailed;
    QTest::newRow("unreachable host") << "port" << TransferOutcome::ConnectFailed;
    QTest::newRow("missing local file") << "file" << TransferOutcome::LocalFileUnreadable;
    QTest::newRow("target folder missing") << "folder" << TransferOutcome::TransferFailed;
}

void SftpUploadTest::failuresEndTheUpload()
{
    QFETCH(QString, failure);
    QFETCH(TransferOutcome, outcome);

    SftpAccess target = access(*m_server);
    QString path = writeFile("Failing.csv", 4096);
    const QString wrongPassword = "not-" + m_server->password();
    if (failure == "password") {
        target.password = wrongPassword;
    } else if (failure == "port") {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        target.port = closed.serverPort();
        closed.close();
    } else if (failure == "file") {
        path = m_local.filePath("absent.csv");
    } else {
        target.targetDirectory += "/absent";
    }
    SftpUploader uploader(target, *m_keys);
    const Run run = upload(uploader, path);

    QCOMPARE(run.outcome, outcome);
    QVERIFY(!run.progress.contains(100));
    QVERIFY(!QFile::exists(QDir(m_server->uploadDirectory()).filePath("Failing.csv")));
    QVERIFY(!m_log->text().contains(wrongPassword));
}

void SftpUploadTest::changedHostKeyIsRefused()
{
    SshServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    SftpUploader uploader(access(server), *m_keys);
    QCOMPARE(upload(uploader, writeFile("first.csv", 100)).outcome, TransferOutcome::Uploaded);
    const auto recorded = m_keys->knownKey(uploader.access().endpoint());
    QVERIFY(recorded);

    QVERIFY2(server.replaceHostKey(), qPrintable(server.errorString()));
    const Run run = upload(uploader, writeFile("second.csv", 100));
    QCOMPARE(run.outcome, TransferOutcome::HostKeyChanged);
    QVERIFY(run.progress.isEmpty());
    QVERIFY(!QFile::exists(QDir(server.uploadDirectory()).filePath("second.csv")));
    // The first key stays the trusted one.
    QCOMPARE(m_keys->knownKey(uploader.access().endpoint()), recorded);
    QVERIFY(m_log->text().contains("host key changed"));
    QVERIFY(!transferOutcomeMessage(run.outcome, uploader.access().endpoint()).isEmpty());
}

void SftpUploadTest::cancelRemovesTheTemporaryFile()
{
    // Zeros: the file is large, the content does not matter here.
    const QString path = writeFile("large.csv", 100 * 1024 * 1024, false);
    SftpUploader uploader(access(*m_server), *m_keys);
    QSignalSpy finished(&uploader, &FileTransfer::finished);
    QList<int> progress;
    QStringList partial;
    connect(&uploader, &FileTransfer::progressChanged, this, [&](int percent) {
        progress.append(percent);
        if (percent == 1) {
            partial = QDir(m_server->uploadDirectory())
                          .entryList({"*large*"}, QDir::Files | QDir::Hidden);
        } else if (percent == 3) {
            uploader.cancel();
        }
    });
    uploader.start(path);
    QVERIFY(finished.wait(120000));
    // While it travels, the file is on the server under a temporary name only.
    QCOMPARE(partial.size(), 1);
    QVERIFY(partial.first().startsWith(".large.csv.") && partial.first().endsWith(".part"));
    QCOMPARE(finished.first().first().value<TransferOutcome>(), TransferOutcome::Cancelled);
    QVERIFY(progress.size() >= 3);
    QVERIFY(!progress.contains(100));
    QVERIFY(!QFile::exists(QDir(m_server->uploadDirectory()).filePath("large.csv")));
    const QStringList left =
        QDir(m_server->uploadDirectory()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left == QStringList{"Zaehler.csv"} || left.isEmpty(), qPrintable(left.join(',')));
}

void SftpUploadTest::closingThePageCancels()
{
    const QString path = writeFile("closed.csv", 100 * 1024 * 1024, false);
    auto* uploader = new SftpUploader(access(*m_server), *m_keys);
    QSignalSpy finished(uploader, &FileTransfer::finished);
    const QDir target(m_server->uploadDirectory());
    QStringList partial;
    connect(uploader, &FileTransfer::progressChanged, this, [&, uploader](int percent) {
        if (percent == 2) {
            partial = target.entryList({"*closed*"}, QDir::Files | QDir::Hidden);
            // The page owning the upload goes; nothing waits for the transfer's thread.
            delete uploader;
        }
    });
    uploader->start(path);
    QTRY_COMPARE_WITH_TIMEOUT(partial.size(), 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(target.entryList({"*closed*"}, QDir::Files | QDir::Hidden).isEmpty(),
                             30000);
    QCOMPARE(finished.size(), 0);
}

QTEST_GUILESS_MAIN(SftpUploadTest)
#include "tst_sftp_upload.moc"
