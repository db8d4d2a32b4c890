/*
 * Runs SftpUploader against a real SSH server fixture, uploading files written into a local
 * temporary folder. Each test checks the outcome carried by the finished signal, the progress
 * percentages, the files left in the server's upload folder, the host keys kept in HostKeyStore,
 * and that the captured log never holds a password. initTestCase starts one shared server,
 * preferences file and key store for most tests, while tests that change host keys or refuse
 * requests start a server of their own. The upload helper is the common path: it records progress,
 * starts the transfer and waits for finished.
 */
#include "fakes/LogCapture.h"
#include "fixtures/SshServer.h"
#include "preferences/SettingsPreferences.h"
#include "upload/HostKeyStore.h"
#include "upload/SftpReplacement.h"
#include "upload/SftpUploader.h"

#include <QDateTime>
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
    void hostKeyTrust_data();
    void hostKeyTrust();
    void replacingNeverLosesTheFile_data();
    void replacingNeverLosesTheFile();
    void cancelRemovesTheTemporaryFile();
    void closingThePageCancels();

private:
    // Result of one upload. The outcome stays TransferFailed if finished never comes.
    struct Run
    {
        TransferOutcome outcome;
        QList<int> progress;
    };
    SftpAccess access(const SshServer& server) const;
    QString writeFile(const QString& name, qint64 bytes, bool random = true);
    // Under the local file's own name unless another is given.
    Run upload(SftpUploader& uploader, const QString& path, const QString& name = {});

    std::unique_ptr<SshServer> m_server;
    QTemporaryDir m_local;
    std::unique_ptr<SettingsPreferences> m_prefs;
    std::unique_ptr<HostKeyStore> m_keys;
    std::unique_ptr<LogCapture> m_log;
};

void SftpUploadTest::initTestCase()
{
    // A non-empty reason skips every test in the class.
    if (const QString reason = SshServer::skipReason(); !reason.isEmpty()) {
        QSKIP(qPrintable(reason));
    }
    // After the test library has installed its own handler, which this one passes lines on to.
    m_log = std::make_unique<LogCapture>();
    // Started after the log capture, so anything the server fixture logs is captured too.
    m_server = std::make_unique<SshServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    // Kept in the local temporary folder for the whole run, so the key recorded on the first
    // upload to the shared server is trusted by the uploads that follow.
    m_prefs = std::make_unique<SettingsPreferences>(m_local.filePath("prefs.ini"));
    m_keys = std::make_unique<HostKeyStore>(*m_prefs);
}

SftpAccess SftpUploadTest::access(const SshServer& server) const
{
    // Always the loopback address; port, user, password and target folder come from the fixture.
    return {"127.0.0.1", server.port(), server.user(), server.password(), server.uploadDirectory()};
}

// Writes in blocks of 1 MiB and cuts the last block to what is left: 1000 bytes give a single
// write of 1000, and 50 MiB give 50 full blocks. When random is set, each block gets fresh random
// words, so a chunk arriving in the wrong place would show; otherwise the content is all zeros.
// Returns an empty path if the file cannot be opened.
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

SftpUploadTest::Run SftpUploadTest::upload(SftpUploader& uploader, const QString& path,
                                           const QString& name)
{
    Run run{TransferOutcome::TransferFailed, {}};
    // Attached before start, so that a quick finish is not missed.
    QSignalSpy finished(&uploader, &FileTransfer::finished);
    connect(&uploader, &FileTransfer::progressChanged, this,
            [&run](int percent) { run.progress.append(percent); });
    uploader.start(path, name.isEmpty() ? QFileInfo(path).fileName() : name);
    if (finished.wait(60000)) {
        // The outcome is the first argument of the first finished emission.
        run.outcome = finished.first().first().value<TransferOutcome>();
    }
    // The lambda holds a reference to the local run, so it must not fire after return;
    // fileArrivesWhole uses the same uploader twice.
    disconnect(&uploader, &FileTransfer::progressChanged, this, nullptr);
    return run;
}

void SftpUploadTest::fileArrivesWhole()
{
    const QString path = writeFile("Zaehler.csv", 1024 * 1024);
    SftpUploader uploader(access(*m_server), *m_keys);
    const Run run = upload(uploader, path);

    QCOMPARE(run.outcome, TransferOutcome::Uploaded);
    // Progress ends at 100, reaches it exactly once and never goes back.
    QCOMPARE(run.progress.last(), 100);
    QCOMPARE(run.progress.count(100), 1);
    QVERIFY(std::is_sorted(run.progress.cbegin(), run.progress.cend()));
    QFile sent(path);
    QFile arrived(QDir(m_server->uploadDirectory()).filePath("Zaehler.csv"));
    QVERIFY(sent.open(QIODevice::ReadOnly) && arrived.open(QIODevice::ReadOnly));
    QVERIFY(sent.readAll() == arrived.readAll());
    // Hidden files are listed too, so a temporary file left behind would show here.
    QCOMPARE(QDir(m_server->uploadDirectory()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Zaehler.csv"});
    // The key as `ssh-keygen -l` shows it on the server, with its type.
    QCOMPARE(m_keys->knownKey(uploader.access().endpoint()),
             HostKey({"ssh-ed25519", m_server->fingerprint("ed25519")}));

    // A second upload of the same name replaces the first.
    const QString smaller = writeFile("Zaehler.csv", 1000);
    QCOMPARE(upload(uploader, smaller).outcome, TransferOutcome::Uploaded);
    // At 1000 bytes the file must be the smaller upload that replaced the first, not the first one
    // kept.
    QCOMPARE(QFileInfo(arrived.fileName()).size(), 1000);
    // Covers both uploads, including the authentication step.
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
    // Computed for every row, so the log check below also covers the rows that use the right
    // password.
    const QString wrongPassword = "not-" + m_server->password();
    if (failure == "password") {
        target.password = wrongPassword;
    } else if (failure == "port") {
        // Port 0 lets the system choose a free port, and closing the server leaves nothing
        // listening on it, so the connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        target.port = closed.serverPort();
        closed.close();
    } else if (failure == "file") {
        path = m_local.filePath("absent.csv");
    } else {
        // A subfolder that does not exist on the server.
        target.targetDirectory += "/absent";
    }
    SftpUploader uploader(target, *m_keys);
    const Run run = upload(uploader, path);

    QCOMPARE(run.outcome, outcome);
    // A failed upload neither reports completion nor leaves the file under its final name.
    QVERIFY(!run.progress.contains(100));
    QVERIFY(!QFile::exists(QDir(m_server->uploadDirectory()).filePath("Failing.csv")));
    QVERIFY(!m_log->text().contains(wrongPassword));
}

void SftpUploadTest::hostKeyTrust_data()
{
    // Host key types the server offers on the first upload, whether that upload's password is
    // wrong, what changes on the server or in the key store before the second upload, and the
    // expected outcome of the second upload.
    QTest::addColumn<QStringList>("offeredFirst");
    QTest::addColumn<bool>("firstPasswordWrong");
    QTest::addColumn<QString>("change");
    QTest::addColumn<TransferOutcome>("second");
    // The type whose key is recorded in the end.
    QTest::addColumn<QString>("recordedType");

    // A failed login must record no key, so the second upload records the ed25519 key as its
    // first.
    QTest::newRow("wrong password first records nothing")
        << QStringList{"ed25519"} << true << "" << TransferOutcome::Uploaded << "ed25519";
    // RSA is recorded first; offering ed25519 as well must not change which key is trusted.
    QTest::newRow("Ed25519 added beside RSA")
        << QStringList{"rsa"} << false << "add ed25519" << TransferOutcome::Uploaded << "rsa";
    // The new key is refused and the recorded key stays.
    QTest::newRow("key replaced") << QStringList{"ed25519"} << false << "replace"
                                  << TransferOutcome::HostKeyChanged << "ed25519";
    // Forgetting the endpoint lets the replaced key be recorded anew, as on a first contact.
    QTest::newRow("key replaced, then forgotten")
        << QStringList{"ed25519"} << false << "replace, forget" << TransferOutcome::Uploaded
        << "ed25519";
}

void SftpUploadTest::hostKeyTrust()
{
    QFETCH(QStringList, offeredFirst);
    QFETCH(bool, firstPasswordWrong);
    QFETCH(QString, change);
    QFETCH(TransferOutcome, second);
    QFETCH(QString, recordedType);

    // A server of its own, so that its host keys can change without affecting the shared server.
    SshServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    QVERIFY(server.offerHostKeys(offeredFirst));
    // A store of its own: a port may come again in a later row.
    SettingsPreferences prefs(m_local.filePath(QTest::currentDataTag() + QString(".ini")));
    HostKeyStore keys(prefs);
    SftpAccess target = access(server);
    const QString endpoint = target.endpoint();
    if (firstPasswordWrong) {
        target.password = "not-" + server.password();
    }
    SftpUploader first(target, keys);
    const TransferOutcome firstOutcome = upload(first, writeFile("first.csv", 100)).outcome;
    QCOMPARE(firstOutcome, firstPasswordWrong ? TransferOutcome::AuthenticationFailed
                                              : TransferOutcome::Uploaded);
    // A key is recorded only when the first login succeeded.
    QCOMPARE(keys.knownKey(endpoint).has_value(), !firstPasswordWrong);
    const auto recorded = keys.knownKey(endpoint);

    if (change == "add ed25519") {
        // Listed first, so that a client without a preference of its own would take it.
        QVERIFY(server.offerHostKeys({"ed25519", "rsa"}));
    } else if (change.startsWith("replace")) {
        QVERIFY2(server.replaceHostKey(), qPrintable(server.errorString()));
    }
    if (change.endsWith("forget")) {
        keys.forget(endpoint);
        QVERIFY(!keys.endpoints().contains(endpoint));
    }
    // access() gives the right password again, so only the host key decides the outcome.
    SftpUploader again(access(server), keys);
    const Run run = upload(again, writeFile("second.csv", 100));
    QCOMPARE(run.outcome, second);
    const QString arrived = QDir(server.uploadDirectory()).filePath("second.csv");
    QCOMPARE(QFile::exists(arrived), second == TransferOutcome::Uploaded);
    // The key expected for the type that should end up recorded, in the form HostKey stores.
    const HostKey now{recordedType == "rsa" ? "ssh-rsa" : "ssh-" + recordedType,
                      server.fingerprint(recordedType)};
    if (second == TransferOutcome::HostKeyChanged) {
        // A changed key stops the upload before any data is sent.
        QVERIFY(run.progress.isEmpty());
        // The first key stays the trusted one; the message shows both to compare.
        QCOMPARE(keys.knownKey(endpoint), recorded);
        // Confirms that the server's key really did change.
        QVERIFY(!(recorded->fingerprint == now.fingerprint));
        const QString message = again.outcomeText();
        QVERIFY2(message.contains(recorded->fingerprint) && message.contains(now.fingerprint),
                 qPrintable(message));
        QVERIFY(m_log->text().contains("host key changed"));
    } else {
        QCOMPARE(keys.knownKey(endpoint), now);
        // Exactly one endpoint is known, so the second upload did not add another entry.
        QCOMPARE(keys.endpoints(), QStringList{endpoint});
        QCOMPARE(again.outcomeText(), QString());
    }
}

void SftpUploadTest::replacingNeverLosesTheFile_data()
{
    // SFTP requests that the server refuses.
    QTest::addColumn<QStringList>("denied");

    QTest::newRow("atomic posix-rename") << QStringList{};
    // Without it, SFTP version 3 renames only onto a free name: the old file goes aside.
    QTest::newRow("step by step") << QStringList{"posix-rename"};
}

void SftpUploadTest::replacingNeverLosesTheFile()
{
    QFETCH(QStringList, denied);

    SshServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    QVERIFY(server.denyRequests(denied));
    const QDir folder(server.uploadDirectory());
    SftpUploader uploader(access(server), *m_keys);
    const QByteArray old("Zaehler;Wert\n1;2\n");
    QFile oldFile(m_local.filePath("old.csv"));
    QVERIFY(oldFile.open(QIODevice::WriteOnly) && oldFile.write(old) == old.size());
    oldFile.close();
    // Uploaded under the final name so that the large upload below has a file to replace.
    QCOMPARE(upload(uploader, oldFile.fileName(), "Zaehler.csv").outcome,
             TransferOutcome::Uploaded);

    // The connection breaks during a large upload: the old file stays, and our temporary file
    // too, as nobody is left to remove it.
    const QString large = writeFile("Zaehler.csv", 50 * 1024 * 1024, false);
    QSignalSpy finished(&uploader, &FileTransfer::finished);
    connect(&uploader, &FileTransfer::progressChanged, this, [&server](int percent) {
        if (percent == 2) {
            // Breaks the connection at 2 percent, part way through the upload.
            server.dropSessions();
        }
    });
    uploader.start(large, "Zaehler.csv");
    QVERIFY(finished.wait(60000));
    disconnect(&uploader, &FileTransfer::progressChanged, this, nullptr);
    QCOMPARE(finished.first().first().value<TransferOutcome>(), TransferOutcome::TransferFailed);
    QFile kept(folder.filePath("Zaehler.csv"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old);
    kept.close();
    // Temporary names start with a dot and the target name, and exactly one is left by the broken
    // upload.
    const QStringList leftovers = folder.entryList({".Zaehler.csv.*"}, QDir::Files | QDir::Hidden);
    QCOMPARE(leftovers.size(), 1);
    QVERIFY(SftpReplacement::isOurTemporaryName(leftovers.first()));

    // Left long enough ago to be no other device's upload under way. Files of others that
    // look alike stay.
    QFile leftover(folder.filePath(leftovers.first()));
    QVERIFY(leftover.open(QIODevice::ReadWrite));
    // Backdated by an hour, old enough for the next upload to clear it.
    QVERIFY(leftover.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    leftover.close();
    // Names that resemble temporaries, plus an unrelated file, all backdated the same way; only
    // the leftover of the broken upload may go.
    const QStringList others{".Zaehler.csv.part", "Zaehler.csv.zelvora-part", "notes.txt"};
    for (const QString& other : others) {
        QFile file(folder.filePath(other));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    }

    const QString newer = writeFile("Zaehler.csv", 3000);
    QCOMPARE(upload(uploader, newer).outcome, TransferOutcome::Uploaded);
    QCOMPARE(QFileInfo(folder.filePath("Zaehler.csv")).size(), 3000);
    QStringList expected = others;
    expected << "Zaehler.csv";
    expected.sort();
    // The next upload removed its own old leftover and left the other files alone.
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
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
        // At 1 percent, takes a snapshot of the names on the server; at 3 percent, cancels from
        // inside the progress handler.
        if (percent == 1) {
            partial = QDir(m_server->uploadDirectory())
                          .entryList({"*large*"}, QDir::Files | QDir::Hidden);
        } else if (percent == 3) {
            uploader.cancel();
        }
    });
    uploader.start(path, "large.csv");
    // Allows more time, since the file is 100 MiB.
    QVERIFY(finished.wait(120000));
    // While it travels, the file is on the server under a temporary name only.
    QCOMPARE(partial.size(), 1);
    QVERIFY(partial.first().startsWith(".large.csv."));
    QVERIFY(SftpReplacement::isOurTemporaryName(partial.first()));
    QCOMPARE(finished.first().first().value<TransferOutcome>(), TransferOutcome::Cancelled);
    // Progress reached at least the three steps seen before cancelling.
    QVERIFY(progress.size() >= 3);
    QVERIFY(!progress.contains(100));
    QVERIFY(!QFile::exists(QDir(m_server->uploadDirectory()).filePath("large.csv")));
    const QStringList left =
        QDir(m_server->uploadDirectory()).entryList(QDir::Files | QDir::Hidden);
    // Zaehler.csv may remain from an earlier test on the shared server; no file of this upload may
    // stay.
    QVERIFY2(left == QStringList{"Zaehler.csv"} || left.isEmpty(), qPrintable(left.join(',')));
}

void SftpUploadTest::closingThePageCancels()
{
    const QString path = writeFile("closed.csv", 100 * 1024 * 1024, false);
    // Created on the heap because it is deleted from inside its own progress handler.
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
    uploader->start(path, "closed.csv");
    // Waits while running the event loop until the handler has taken its snapshot.
    QTRY_COMPARE_WITH_TIMEOUT(partial.size(), 1, 30000);
    // Deleting the uploader must still remove its temporary file from the server.
    QTRY_VERIFY_WITH_TIMEOUT(target.entryList({"*closed*"}, QDir::Files | QDir::Hidden).isEmpty(),
                             30000);
    // A deleted uploader never emits finished.
    QCOMPARE(finished.size(), 0);
}

QTEST_GUILESS_MAIN(SftpUploadTest)
#include "tst_sftp_upload.moc"
