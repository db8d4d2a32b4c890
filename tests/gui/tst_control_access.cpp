// Every screen, walked as a keyboard or screen-reader user meets it: each control a finger can
// use has a name and is reached by Tab.
#include "ControlAudit.h"
#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "ScreenRoutes.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using ScreenRoutes::Road;
// Registers Road with the meta-type system so it can be a QTest data column and read back by
// QFETCH.
Q_DECLARE_METATYPE(Road)

class ControlAccessTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyControlNamedAndReachable_data();
    void everyControlNamedAndReachable();

private:
    QTemporaryDir m_dir;
    QString m_csv;
};

void ControlAccessTest::initTestCase()
{
    // A small semicolon-separated file in the temporary directory; everyScreen receives its path.
    m_csv = m_dir.filePath(QStringLiteral("Zaehler.csv"));
    QFile file(m_csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Zaehler;Wert\n1;2\n");
}

void ControlAccessTest::everyControlNamedAndReachable_data()
{
    QTest::addColumn<Road>("road");
    for (const Road& road : ScreenRoutes::everyScreen(m_csv)) {
        QTest::newRow(qPrintable(road.name)) << road;
    }
}

void ControlAccessTest::everyControlNamedAndReachable()
{
    QFETCH(Road, road);
    // Each row gets its own harness, so no state carries over from one road to the next.
    GuiHarness gui;
    QStringList problems;
    // Problems from every stop are gathered and reported together, so one screen's faults do not
    // hide those of later screens on the road.
    for (const ScreenRoutes::Stop& stop : road.stops) {
        QVERIFY2(stop.open(gui), qPrintable(QStringLiteral("could not open ") + stop.screen));
        QTest::qWait(400); // pages slide in
        for (const QString& problem : ControlAudit(gui.window()).problems()) {
            problems << stop.screen + QStringLiteral(": ") + problem;
        }
    }
    // Fails with one line per problem, each prefixed by the name of its screen.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

ZELVORA_GUI_TEST_MAIN(ControlAccessTest)
#include "tst_control_access.moc"
