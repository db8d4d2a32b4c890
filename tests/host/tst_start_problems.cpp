/*
 * Runs the built program once per table row, each time in a fresh temporary home with HOME and the
 * XDG folders redirected and the offscreen platform, after setting up one start problem. Each run
 * must end with exit code 1, a "Start stopped:" log line, the window text for that problem, and no
 * self-test pass.
 */
#include "store/LocalStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
const QString program = QStringLiteral(ZELVORA_PROGRAM);

enum class Problem { ServiceAddress, SecondInstance, DataFolder };
} // namespace

// What stops the start is said in a window as well as in the log. The program runs under
// --self-test, where the window closes itself once drawn and logs what it showed.
class StartProblemsTest : public QObject
{
    Q_OBJECT
private slots:
    void problemIsShownInAWindow_data();
    void problemIsShownInAWindow();
};

void StartProblemsTest::problemIsShownInAWindow_data()
{
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("shown");
    QTest::newRow("service address not usable")
        << int(Problem::ServiceAddress)
        << "Zelvora kann nicht starten, weil die eingestellte Adresse des Dienstes "
           "„ftp://example.org“ nicht verwendet werden kann.";
    QTest::newRow("second instance") << int(Problem::SecondInstance)
                                     << "Zelvora läuft bereits. Bitte schließen Sie das andere "
                                        "Zelvora-Fenster";
    QTest::newRow("data folder cannot be made")
        << int(Problem::DataFolder)
        << "Zelvora kann nicht starten, weil der Ordner für die Daten der App nicht angelegt "
           "werden kann.";
}

void StartProblemsTest::problemIsShownInAWindow()
{
    QFETCH(int, problem);
    QFETCH(QString, shown);
    const QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The default arguments are usable; only the service address row replaces the last one, with
    // an ftp address.
    QStringList arguments{"--self-test", "--service-url=http://127.0.0.1:9"};

    // Declared outside the switch so the store opened for the second-instance row stays held until
    // the child has finished.
    std::unique_ptr<LocalStore> running;
    switch (Problem(problem)) {
    case Problem::ServiceAddress:
        arguments.last() = "--service-url=ftp://example.org";
        break;
    case Problem::SecondInstance:
        // This process owns the program's store, as a first window would.
        running = std::make_unique<LocalStore>();
        // The store is opened under the XDG_DATA_HOME handed to the child, so the child finds it
        // already in use.
        running->init(home.filePath("data/Zelvora/Zelvora"));
        break;
    case Problem::DataFolder: {
        // Where the data folder belongs there is a file.
        QFile blocker(home.filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        break;
    }
    }

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Two minutes for the self-test start; a hang fails here instead of blocking the suite.
    QVERIFY(process.waitForFinished(120000));
    const QString output = QString::fromUtf8(process.readAll());
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(output.contains("Start stopped:"), qPrintable(output));
    QVERIFY2(output.contains("Start problem window shown: " + shown), qPrintable(output));
    QVERIFY2(!output.contains("Self-test passed"), qPrintable(output));
}

QTEST_GUILESS_MAIN(StartProblemsTest)
#include "tst_start_problems.moc"
