/*
 * Checks that ::redactSecrets replaces credential values in log text with "***" and leaves all
 * other text as it was. redactSecrets_data builds named rows of input text and the exact text
 * expected in the log, using a small lambda. redactSecrets fetches each row and compares the
 * function's output with it character for character. The rows cover JSON, key=value and "key:
 * value" forms, escaped JSON inside strings, snippets cut off mid-value, URL paths and hint
 * fields, and texts that must come out unchanged.
 */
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

    // Both literals are converted from UTF-8, so non-ASCII text compares correctly; the name only
    // labels the row in failure output.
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
    // Outside JSON the expected output wraps the replacement in quotes, even where the input value
    // had none, as in "FtpPass: Kx7#mQ2p" becoming FtpPass: "***".
    row("transfer user and password, other spellings",
        "ftpUser: dp1002, FtpPass: Kx7#mQ2p, TransferPasswort=abc, transfer_user=dp",
        R"(ftpUser: "***", FtpPass: "***", TransferPasswort="***", transfer_user="***")");
    row("token", "token=abc123&lsNr=1001 X-Control-Token: f00d",
        R"(token="***"&lsNr=1001 X-Control-Token: "***")");
    row("PIN", R"({"pin":"K7M2Q"})", R"({"pin":"***"})");
    row("escaped quote inside a value", R"({"Passwort":"a\"b","x":1})",
        R"({"Passwort":"***","x":1})");
    // A null value and a numeric value are replaced too, and both become the quoted string "***".
    row("null and numbers", R"({"SessionId":null,"Passwort":12345})",
        R"({"SessionId":"***","Passwort":"***"})");
    row("upload path", "POST /vBox/Upload/dp1002/Kx7%23mQ2p failed",
        "POST /vBox/Upload/*** failed");
    // These keys contain a credential word only as a prefix, such as "LoginCount" or "Pinnwand",
    // and the expected text is identical, so a match must cover the whole key.
    row("keys that only contain a name stay", R"({"LoginCount":3,"Pinnwand":"x","Typ":"KW"})",
        R"({"LoginCount":3,"Pinnwand":"x","Typ":"KW"})");
    // When a credential-named key holds an object rather than a scalar, the object stays whole,
    // nested fields included.
    row("an object under a credential name is not mangled",
        R"({"Login":{"Name":"Brandt","IstMieter":false}})",
        R"({"Login":{"Name":"Brandt","IstMieter":false}})");
    row("plain text", "Offline: Connection refused", "Offline: Connection refused");
    row("bare value with spaces", "Passwort: mein geheimes Wort, Id: 7",
        R"(Passwort: "***", Id: 7)");
    // Inside an escaped JSON string the replacement keeps the backslash-escaped quotes around
    // "***", and the escaped quote inside the password value does not end that value early.
    row("escaped JSON inside a string",
        R"({"body":"{\"Login\":\"K7M2Q\",\"Passwort\":\"a \\\"b\",\"Id\":1}"})",
        R"({"body":"{\"Login\":\"***\",\"Passwort\":\"***\",\"Id\":1}"})");
    // The snippet stops inside the value with no closing quote, and the expected output still
    // closes "***" with a quote.
    row("parse error snippet cut inside a value",
        "parse error at line 1, column 40: last read: '{\"SessionId\":\"a1b2c3",
        R"(parse error at line 1, column 40: last read: '{"SessionId":"***")");
    // Same cut-off case in escaped form: the added closing quote is escaped as well.
    row("escaped snippet cut inside a value", R"(last read: {\"Passwort\":\"geh)",
        R"(last read: {\"Passwort\":\"***\")");
    row("portal address with the login",
        "Browser not opened: https://verbrauch.example/mieter/K7M2Q",
        "Browser not opened: https://verbrauch.example/mieter/***");
    // Only the path segment after "verbrauch/" is replaced, and the query string "?x=1" stays as
    // it was.
    row("stand-in portal address", "http://127.0.0.1:8080/portal/verbrauch/mieter?x=1",
        "http://127.0.0.1:8080/portal/verbrauch/***?x=1");
    // Key "X" is redacted in both objects, including its null value, while "S" and "H" keep their
    // values.
    row("box answer with hints",
        R"([{"S":"40123456","H":"ZEL","X":"Frau Brandt, 2. OG"},{"S":"1","X":null}])",
        R"([{"S":"40123456","H":"ZEL","X":"***"},{"S":"1","X":"***"}])");
    row("hint in plain text", "Hinweis=Herr Weber klingeln; Typ=KW", R"(Hinweis="***"; Typ=KW)");
}

void LogRedactionTest::redactSecrets()
{
    QFETCH(QString, text);
    QFETCH(QString, logged);
    // The leading :: calls the free function, not this slot of the same name.
    QCOMPARE(::redactSecrets(text), logged);
}

QTEST_GUILESS_MAIN(LogRedactionTest)
#include "tst_log_redaction.moc"
