/*
 * Checks that the simulated Bluetooth box is opt-in and kept out of the main binaries. The
 * unit-level slots call BoxSimulatorModule directly: whether a start asks for the box through the
 * flag or the environment variable, and whether registering its central swaps the registry's
 * BleCentral or leaves the default one with a message. The process-level slots inspect the built
 * program with nm and run it under --self-test; init and cleanup clear ZELVORA_SIMULATED_BOX
 * around every slot and row, so the child processes, which inherit this environment, see it only
 * when a slot sets it.
 */
#include "BoxSimulatorModule.h"
#include "GeneratedPluginRegistrant.h"
#include "platform/PluginRegistry.h"
#include "system/BleCentral.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {
const QString program = QStringLiteral(ZELVORA_PROGRAM);

// Outcome of one run: exitCode stays -1 when the process crashed or had to be killed, and output
// holds stdout and stderr merged.
struct Run
{
    int exitCode = -1;
    QString output;
};

// The program's self-test start (up to its login screen), pointed at a closed loopback port.
Run startProgram(const QString& path, const QStringList& arguments)
{
    // Listening on an ephemeral port and closing it again yields a loopback port number that
    // nothing listens on, so the self-test never reaches a real service.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const QString serviceUrl =
        QStringLiteral("--service-url=http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, QStringList{QStringLiteral("--self-test"), serviceUrl} + arguments);
    // After two minutes the process is killed; a killed process ends with a crash status, which
    // the return below turns into -1.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}
} // namespace

// The simulated box comes only when asked for, from a module of its own; the program itself
// carries none of it, and a build without the module says so instead of starting.
class BoxSimulatorModuleTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { qunsetenv("ZELVORA_SIMULATED_BOX"); }
    void cleanup() { qunsetenv("ZELVORA_SIMULATED_BOX"); }
    void requested_data();
    void requested();
    void moduleRegistersItsCentral();
    void missingModuleIsSaidAndTheRadioStays();
    void programCarriesNoSimulatedBox();
    void programStartsWithTheModuleOnlyWhenAsked();
    void programWithoutTheModuleDoesNotStart();
};

void BoxSimulatorModuleTest::requested_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("environment"); // ZELVORA_SIMULATED_BOX; empty: not set
    QTest::addColumn<bool>("asked");
    QTest::newRow("nothing") << QStringList{"Zelvora"} << QByteArray() << false;
    QTest::newRow("flag") << QStringList{"Zelvora", "--simulated-box"} << QByteArray() << true;
    // The value matters, not only its presence: "1" asks for the box, while "0" and the unset
    // variable do not.
    QTest::newRow("variable 1") << QStringList{"Zelvora"} << QByteArray("1") << true;
    QTest::newRow("variable 0") << QStringList{"Zelvora"} << QByteArray("0") << false;
}

void BoxSimulatorModuleTest::requested()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, environment);
    // An empty column leaves the variable unset, since init has just cleared it.
    if (!environment.isEmpty()) {
        qputenv("ZELVORA_SIMULATED_BOX", environment);
    }
    QTEST(BoxSimulatorModule::requested(arguments), "asked");
}

void BoxSimulatorModuleTest::moduleRegistersItsCentral()
{
    PluginRegistry plugins;
    RegisterGeneratedPlugins(plugins);
    // An empty string means the module was found and its central registered in place of the
    // default one.
    QCOMPARE(
        BoxSimulatorModule::registerCentral(plugins, QStringLiteral(ZELVORA_SIMULATED_BOX_FOLDER)),
        QString());
    BleCentral* central = plugins.get<BleCentral>();
    QVERIFY(central);
    QCOMPARE(central->metaObject()->className(), "SimulatedBoxCentral");
    // The module's box answers a scan through the application's own interface.
    QVERIFY(QCoro::waitFor(central->startScan(400ms)).ok());
    QVERIFY(!central->scanResults().isEmpty());
    QVERIFY(central->scanResults().first().device.name.startsWith("Zelvora.Box"));
}

void BoxSimulatorModuleTest::missingModuleIsSaidAndTheRadioStays()
{
    const QTemporaryDir empty;
    PluginRegistry plugins;
    RegisterGeneratedPlugins(plugins);
    const QString problem = BoxSimulatorModule::registerCentral(plugins, empty.path());
    QVERIFY2(problem.contains("in diesem Build aber nicht enthalten"), qPrintable(problem));
    // On failure the registry still hands out the QtBluetooth central.
    QCOMPARE(plugins.get<BleCentral>()->metaObject()->className(), "QtBleCentral");
}

void BoxSimulatorModuleTest::programCarriesNoSimulatedBox()
{
    for (const QString& binary : {program, QStringLiteral(ZELVORA_APP_LIBRARY)}) {
        QProcess nm;
        nm.start(QStringLiteral("nm"), {QStringLiteral("-C"), binary});
        QVERIFY(nm.waitForFinished(60000));
        QCOMPARE(nm.exitCode(), 0);
        const QByteArray symbols = nm.readAllStandardOutput();
        // The presence of runZelvora shows nm really lists this binary's symbols, so the missing
        // simulator names below mean something rather than coming from an empty or stripped
        // listing.
        QVERIFY2(symbols.contains("runZelvora"), qPrintable(binary));
        for (const char* name : {"SimulatedBox", "DemoMeters", "BoxAnswerJson"}) {
            QVERIFY2(!symbols.contains(name), qPrintable(binary + ": " + name));
        }
    }
}

void BoxSimulatorModuleTest::programStartsWithTheModuleOnlyWhenAsked()
{
    const Run asked = startProgram(program, {QStringLiteral("--simulated-box")});
    QCOMPARE(asked.exitCode, 0);
    QVERIFY2(asked.output.contains("Using the simulated Zelvora.Box"), qPrintable(asked.output));
    const Run notAsked = startProgram(program, {});
    QCOMPARE(notAsked.exitCode, 0);
    // Without the flag, and with init having cleared the variable, the program must not mention a
    // simulated box at all.
    QVERIFY2(!notAsked.output.contains("simulated"), qPrintable(notAsked.output));
}

void BoxSimulatorModuleTest::programWithoutTheModuleDoesNotStart()
{
    // The program alone in a folder, as a build without the simulated box has it.
    const QTemporaryDir folder;
    const QString alone = folder.filePath(QStringLiteral("Zelvora"));
    QVERIFY(QFile::copy(program, alone));
    // Set in this process so the copied program inherits it and asks for the box it cannot find.
    qputenv("ZELVORA_SIMULATED_BOX", "1");
    const Run run = startProgram(alone, {});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains("in diesem Build aber nicht enthalten"), qPrintable(run.output));
    QVERIFY2(!run.output.contains("Self-test passed"), qPrintable(run.output));
}

QTEST_MAIN(BoxSimulatorModuleTest)
#include "tst_box_simulator_module.moc"
