#include "common/LogRedaction.h"

#include <QTest>

// What reaches the log carries no credential, whatever the spelling of its key; everything
// else stays readable.
class LogRedactionTest : public QObject
{
    Q_OBJECT
private slots:
    void redactSecrets_data();
    void redactSecrets();
};

void LogRedactionTest::redactSecrets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged");

    const auto row = [](const char* name, const char* text, const char* logged) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(logged);
    };
    row("Passwort", R"({"Login":"K7M2Q","Passwort":"geheim","Id":"3b7e"})",
        R"({"Login":"***","Passwort":"***","Id":"3b7e"})");
    row("password, any case", R"({"PASSWORD":"x","Password" : "y"})",
        R"({"PASSWORD":"***","Password" : "***"})");
    row("SessionId, any case", R"({"sessionid":"a1","SESSIONID":"b2","session_id":"c3"})",
        R"({"sessionid":"***","SESSIONID":"***","session_id":"***"})");
    row("Loginname of a PIN login", R"({"Loginname":"K7M2Q","LSNr":"1001"})",
        R"({"Loginname":"***","LSNr":"1001"})");
    row("transfer user and password, service spelling",
        R"({"FTPUser":"dp1002","FTPPass":"Kx7#mQ2p","FTPPfad":"/upload/1002"})",
        R"({"FTPUser":"***","FTPPass":"***","FTPPfad":"/upload/1002"})");
    row("transfer user and password, other spellings",
        "ftpUser: dp1002, FtpPass: Kx7#mQ2p, TransferPasswort=abc, transfer_user=dp",
        R"(ftpUser: "***", FtpPass: "***", TransferPasswort="***", transfer_user="***")");
    row("token", "token=abc123&lsNr=1001 X-Control-Token: f00d",
        R"(token="***"&lsNr=1001 X-Control-Token: "***")");
    row("PIN", R"({"pin":"K7M2Q"})", R"({"pin":"***"})");
    row("escaped quote inside a value", R"({"Passwort":"a\"b","x":1})",
        R"({"Passwort":"***","x":1})");
    row("null and numbers", R"({"SessionId":null,"Passwort":12345})",
        R"({"SessionId":"***","Passwort":"***"})");
    row("upload path", "POST /vBox/Upload/dp1002/Kx7%23mQ2p failed",
        "POST /vBox/Upload/*** failed");
    row("keys that only contain a name stay", R"({"LoginCount":3,"Pinnwand":"x","Typ":"KW"})",
        R"({"LoginCount":3,"Pinnwand":"x","Typ":"KW"})");
    row("an object under a credential name is not mangled",
        R"({"Login":{"Name":"Brandt","IstMieter":false}})",
        R"({"Login":{"Name":"Brandt","IstMieter":false}})");
    row("plain text", "Offline: Connection refused", "Offline: Connection refused");
}

void LogRedactionTest::redactSecrets()
{
    QFETCH(QString, text);
    QFETCH(QString, logged);
    QCOMPARE(::redactSecrets(text), logged);
}

QTEST_GUILESS_MAIN(LogRedactionTest)
#include "tst_log_redaction.moc"
