/*
 * Tests ServiceSettings::load on the two request limits and on the service address. Each limits
 * row puts the same text into the ini file, both environment variables and both command-line
 * options, so one value checks both limits at each source. The expected figures show which source
 * won, or that an unusable value was passed over. The address rows pass only a --service-url
 * argument and check whether problem() stays empty.
 */
#include "service/ServiceSettings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The request limits come from the settings file, the environment or the command line, the
// later overriding the earlier; unusable values leave the one before in force. Credentials
// never travel in plain http beyond this computer.
class ServiceSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void requestLimits_data();
    void requestLimits();
    void serviceAddressMustBeHttpsUnlessLocal_data();
    void serviceAddressMustBeHttpsUnlessLocal();
};

void ServiceSettingsTest::requestLimits_data()
{
    QTest::addColumn<QString>("fileValue");
    QTest::addColumn<QString>("environmentValue");
    QTest::addColumn<QString>("argumentValue");
    QTest::addColumn<qint64>("maxAnswerBytes");
    QTest::addColumn<int>("requestDeadlineMs");

    const auto row = [](const char* name, const char* file, const char* environment,
                        const char* argument, qint64 bytes, int deadline) {
        QTest::newRow(name) << QString(file) << QString(environment) << QString(argument) << bytes
                            << deadline;
    };
    const qint64 bytes = ServiceSettings::defaultMaxAnswerBytes;
    const int deadline = ServiceSettings::defaultRequestDeadlineMs;
    row("defaults", "", "", "", bytes, deadline);
    row("file", "4096", "", "", 4096, 4096);
    row("environment over file", "4096", "8192", "", 8192, 8192);
    row("command line over both", "4096", "8192", "100", 100, 100);
    row("zero ignored", "", "0", "", bytes, deadline);
    // The -5 on the command line is skipped, leaving the file's 4096 for both.
    row("negative ignored", "4096", "", "-5", 4096, 4096);
    row("text ignored", "many", "", "", bytes, deadline);
    // 3000000000 is above the int range of 2147483647, so it is taken as an answer size but not as
    // the int deadline, which stays at its default.
    row("beyond int: a size, no deadline", "3000000000", "", "", 3000000000, deadline);
}

void ServiceSettingsTest::requestLimits()
{
    QFETCH(QString, fileValue);
    QFETCH(QString, environmentValue);
    QFETCH(QString, argumentValue);
    QFETCH(qint64, maxAnswerBytes);
    QFETCH(int, requestDeadlineMs);

    QTemporaryDir directory;
    const QString file = directory.filePath("zelvora.ini");
    {
        QSettings ini(file, QSettings::IniFormat);
        if (!fileValue.isEmpty()) {
            ini.setValue("service/maxAnswerBytes", fileValue);
            ini.setValue("service/requestDeadlineMs", fileValue);
        }
    }
    // Set even when empty, so an empty variable must not replace the value before it, as the
    // defaults row expects.
    qputenv("ZELVORA_MAX_ANSWER_BYTES", environmentValue.toUtf8());
    qputenv("ZELVORA_REQUEST_DEADLINE_MS", environmentValue.toUtf8());
    QStringList arguments;
    if (!argumentValue.isEmpty()) {
        arguments << "--max-answer-bytes=" + argumentValue
                  << "--request-deadline-ms=" + argumentValue;
    }
    const ServiceSettings settings = ServiceSettings::load(file, arguments);
    // Removed so that later rows and tests start without them.
    qunsetenv("ZELVORA_MAX_ANSWER_BYTES");
    qunsetenv("ZELVORA_REQUEST_DEADLINE_MS");

    QCOMPARE(settings.maxAnswerBytes, maxAnswerBytes);
    QCOMPARE(settings.requestDeadlineMs, requestDeadlineMs);
}

void ServiceSettingsTest::serviceAddressMustBeHttpsUnlessLocal_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("https") << "https://service.zelvora.de/api" << true;
    QTest::newRow("https with port") << "https://10.0.0.7:8443" << true;
    QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8765" << true;
    QTest::newRow("http elsewhere in 127/8") << "http://127.4.5.6:8765" << true;
    QTest::newRow("http on ::1") << "http://[::1]:8765" << true;
    // The host name is matched without regard to case.
    QTest::newRow("http on localhost") << "http://LocalHost:8765" << true;
    QTest::newRow("http on a name") << "http://service.zelvora.de" << false;
    QTest::newRow("http on the local network") << "http://192.168.1.10:8765" << false;
    // A name that only begins with localhost is not local.
    QTest::newRow("http on a look-alike name") << "http://localhost.zelvora.de" << false;
    QTest::newRow("http on 0.0.0.0") << "http://0.0.0.0:8765" << false;
    QTest::newRow("another scheme") << "ftp://127.0.0.1" << false;
    QTest::newRow("no host") << "https://:8443" << false;
    QTest::newRow("not a URL") << "service.zelvora.de" << false;
}

void ServiceSettingsTest::serviceAddressMustBeHttpsUnlessLocal()
{
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    // An empty path means no settings file; only the argument sets the address.
    const ServiceSettings settings = ServiceSettings::load(QString(), {"--service-url=" + url});
    const QString problem = settings.problem();
    QCOMPARE(problem.isEmpty(), accepted);
    if (!accepted) {
        // A refusal names the rejected address.
        QVERIFY2(problem.contains(url), qPrintable(problem));
    }
}

QTEST_GUILESS_MAIN(ServiceSettingsTest)
#include "tst_service_settings.moc"
