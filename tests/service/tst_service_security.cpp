// What keeps the reference service's secrets: the control token and its file, private data
// files, a journal without credentials or file contents, throttled password logins and
// password checks that leave the service answering.
#include "JsonOutput.h"
#include "fixtures/DemoAccounts.h"
#include "fixtures/ReferenceService.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

// Owner read, write and execute only. The comparison with QFile::permissions is exact, so any
// group or other bit fails it.
constexpr QFileDevice::Permissions folderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                QFileDevice::WriteUser | QFileDevice::ExeUser;
// Owner read and write only; no execute bit, and nothing for group or others.
constexpr QFileDevice::Permissions fileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadUser | QFileDevice::WriteUser;

Json loginBody(const QString& login, const QString& password)
{
    return {{"Id", DemoAccounts::applicationId},
            {"Login", login.toStdString()},
            {"Passwort", password.toStdString()}};
}

// Logins sent at once, answered in any order; each is read when its answer is in.
class ParallelLogins
{
public:
    // Each send() posts at once without waiting. The replies are owned by m_replies and can finish
    // in any order.
    explicit ParallelLogins(QUrl base) : m_base(std::move(base)) {}

    void send(const QString& login, const QString& password)
    {
        QNetworkRequest request(m_base.resolved(QUrl("/Session/RequestSession")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const std::string body = loginBody(login, password).dump();
        m_replies.emplace_back(m_network.post(request, QByteArray::fromStdString(body)));
    }
    // at() throws std::out_of_range for an index that was never sent.
    QNetworkReply& reply(std::size_t i) { return *m_replies.at(i); }
    bool allFinished() const
    {
        return std::all_of(m_replies.begin(), m_replies.end(),
                           [](const auto& reply) { return reply->isFinished(); });
    }
    // Parsed without exceptions: a reply that is not JSON gives a discarded value instead of
    // throwing.
    static Json answerOf(QNetworkReply& reply)
    {
        return Json::parse(reply.readAll().toStdString(), nullptr, false);
    }

private:
    QUrl m_base;
    // Declared before m_replies, so the replies are destroyed before the manager that created
    // them.
    QNetworkAccessManager m_network;
    std::vector<std::unique_ptr<QNetworkReply>> m_replies;
};

} // namespace

class TestServiceSecurity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_service.isRunning(), qPrintable(m_service.errorString())); }

    void dataIsPrivate()
    {
        // An upload makes the uploads folder and a stored file too.
        const QString password = QUrl::toPercentEncoding(DemoAccounts::dataPointPassword);
        // The upload comes first so the uploads folder and a stored file exist when their modes
        // are checked.
        QCOMPARE(
            m_service.http().post("/vBox/Upload/dp1002/" + password, "1;2;3", "text/csv").status,
            200);
        const QDir data(m_service.dataDir());
        QCOMPARE(QFile::permissions(data.path()), folderMode);
        QCOMPARE(QFile::permissions(data.filePath("uploads")), folderMode);
        // The database's -wal and -shm files must exist as well as the database and the control
        // token, and each must carry the private file mode.
        for (const QString name : {"control-token", "zelvora-service.sqlite",
                                   "zelvora-service.sqlite-wal", "zelvora-service.sqlite-shm"}) {
            QVERIFY2(QFile::exists(data.filePath(name)), qPrintable(name));
            QCOMPARE(QFile::permissions(data.filePath(name)), fileMode);
        }
        const QString stored = QString::fromStdString(m_service.uploads().back()["file"]);
        QCOMPARE(QFile::permissions(stored), fileMode);
    }

    void controlNeedsTheTokenOfThisStart_data()
    {
        // A null token sends no header, an empty one sends an empty header, "+" becomes the
        // current token with one character appended, and "previous" becomes the token from before
        // the restart.
        QTest::addColumn<QByteArray>("token"); // "previous": the token of the start before

        QTest::newRow("none") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("wrong") << QByteArray("0123456789abcdef");
        QTest::newRow("one character more") << QByteArray("+");
        QTest::newRow("previous start") << QByteArray("previous");
    }

    void controlNeedsTheTokenOfThisStart()
    {
        QFETCH(QByteArray, token);
        // A service of its own for each row, since the row restarts it.
        ReferenceService service;
        QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
        const QByteArray previous = service.controlToken();
        QVERIFY(service.restart());
        // Each start must issue a new token.
        QVERIFY(service.controlToken() != previous);
        if (token == "previous")
            token = previous;
        else if (token == "+")
            token = service.controlToken() + "0";

        // isNull() tells "none" (QByteArray()) from "empty" (QByteArray("")), so only the first
        // row omits the header.
        const HttpExchange::Headers headers =
            token.isNull() ? HttpExchange::Headers()
                           : HttpExchange::Headers{{"X-Control-Token", token}};
        // Both a reading GET and an acting POST on control paths must be refused with 403.
        QCOMPARE(service.http().get("/__requests", headers).status, 403);
        QCOMPARE(service.http().post("/__sessions/expire", {}, "application/json", headers).status,
                 403);
        // The fixture reads this start's token from its file.
        QVERIFY(service.clearRequests());
    }

    void journalKeepsNoCredentialsOrFiles()
    {
        // Clears the journal so the indexes below count from this test's first request: 2 is the
        // tenant's right login and 6 is the upload, assuming each call makes one entry.
        QVERIFY(m_service.clearRequests());
        const QString pinSession = m_service.login(DemoAccounts::pin.login, "");
        QVERIFY(!pinSession.isEmpty());
        // The secrets are searched for case-insensitively, so this lowercase login must not appear
        // in the journal in any letter case either.
        QVERIFY(!m_service.login("k7m2q", "").isEmpty());
        QVERIFY(
            !m_service.login(DemoAccounts::tenant.login, DemoAccounts::tenant.password).isEmpty());
        // A wrong password for a valid login gives no session, and the attempt itself must leave
        // no trace of the password.
        QVERIFY(m_service.login(DemoAccounts::tenant.login, "Wohnen2023!").isEmpty());
        // The PIN user's session requests carry the PIN as their login name.
        m_service.http().postJson("/Login/Objekt", {{"Loginname", DemoAccounts::pin.login},
                                                    {"SessionId", pinSession.toStdString()}});
        // Not JSON: kept as text, masked.
        m_service.http().post("/Session/RequestSession",
                              R"({"Login": "K7M2Q", "Passwort": "Wohnen2024!",)",
                              "application/json");
        // 30 bytes; neither the marker inside nor the contents may reach the journal, only the
        // size.
        const QByteArray file = "Zaehlerstand;GEHEIM-4711;123,4";
        const QString password = QUrl::toPercentEncoding(DemoAccounts::dataPointPassword);
        m_service.http().post("/vBox/Upload/dp1002/" + password, file, "text/csv");

        const Json log = m_service.requests();
        QCOMPARE(log.size(), std::size_t(7));
        const QString dump = QString::fromStdString(log.dump());
        const QStringList secrets = {"K7M2Q", "Wohnen2024", "Wohnen2023", "GEHEIM-4711",
                                     DemoAccounts::dataPointPassword};
        for (const QString& secret : secrets) {
            QVERIFY2(!dump.contains(secret, Qt::CaseInsensitive), qPrintable(secret));
        }
        // The login name of a password account is kept; only the credentials are removed.
        QCOMPARE(log[2]["body"]["Login"], Json(DemoAccounts::tenant.login));
        // The upload's entry has a null body and no bodyText, so the file contents appear only as
        // bodySize.
        QCOMPARE(log[6]["body"], Json(nullptr));
        QVERIFY(!log[6].contains("bodyText"));
        QCOMPARE(log[6]["bodySize"], Json(file.size()));
    }

    void passwordLoginsThrottledPerLoginName()
    {
        // Five wrong passwords sent at once, all still being checked: they count already, so
        // the right password right after them is refused without a check.
        const auto& account = DemoAccounts::noRights;
        // Holds every password check at the latch so the five wrong attempts are all in progress
        // together.
        QVERIFY(hashing("/__hashing/hold"));
        ParallelLogins logins(m_service.baseUrl());
        for (int i = 0; i < 5; ++i)
            logins.send(account.login, QStringLiteral("Falsch%1!").arg(i));
        // Waits until all five checks are running, so they have been counted before the right
        // password is sent.
        QTRY_COMPARE_WITH_TIMEOUT(checksRunning(), 5, 30000);

        // Sent while the five checks are still held; the refusal comes without a check of its own.
        const Json refused =
            m_service.http()
                .postJson("/Session/RequestSession", loginBody("GastLeser", account.password))
                .json;
        // Released before the assertions, so a failed check below does not leave the five logins
        // blocked.
        QVERIFY(hashing("/__hashing/release"));
        QCOMPARE(refused.value("bSuccess", true), false);
        const QString message = QString::fromStdString(refused.value("sMessage", ""));
        QVERIFY2(
            message.startsWith("Zu viele fehlgeschlagene Anmeldungen mit diesem Benutzernamen."),
            qPrintable(message));
        QTRY_VERIFY_WITH_TIMEOUT(logins.allFinished(), 30000);
        // Even after the five have finished, the right password stays refused for this login name.
        QVERIFY(m_service.login(account.login, account.password).isEmpty());
        // Another login name, from the same address, is not held back.
        QVERIFY(
            !m_service.login(DemoAccounts::admin.login, DemoAccounts::admin.password).isEmpty());
    }

    void passwordCheckLeavesTheServiceAnswering()
    {
        // With the latch held, a password check cannot finish, which shows whether other requests
        // still get answers.
        QVERIFY(hashing("/__hashing/hold"));
        ParallelLogins logins(m_service.baseUrl());
        logins.send(DemoAccounts::reader.login, DemoAccounts::reader.password);
        // The check waits at the latch, on its worker thread.
        QTRY_COMPARE_WITH_TIMEOUT(
            m_service.http().get("/__hashing", control()).json.value("waiting", 0), 1, 30000);

        // Answered with 200 while the check waits, and the login is still unfinished afterwards.
        const HttpResult other = m_service.http().get("/app/MinVersion");
        QCOMPARE(other.status, 200);
        QVERIFY(!logins.reply(0).isFinished());

        QVERIFY(hashing("/__hashing/release"));
        QTRY_VERIFY_WITH_TIMEOUT(logins.reply(0).isFinished(), 30000);
        // Once released, the held login completes and succeeds.
        QCOMPARE(ParallelLogins::answerOf(logins.reply(0)).value("bSuccess", false), true);
    }

private:
    HttpExchange::Headers control() const
    {
        return {{"X-Control-Token", m_service.controlToken()}};
    }
    // True only when the control request is answered with 200.
    bool hashing(const QString& path)
    {
        return m_service.http().post(path, {}, "application/json", control()).status == 200;
    }
    int checksRunning()
    {
        // -1 when the answer has no iValue, which never equals the count that is waited for.
        return m_service.http().get("/__hashing", control()).json.value("iValue", -1);
    }

    ReferenceService m_service;
};

QTEST_GUILESS_MAIN(TestServiceSecurity)
#include "tst_service_security.moc"
