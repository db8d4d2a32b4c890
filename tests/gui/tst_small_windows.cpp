// The screens in a phone's window and a small tablet's: nothing cut off, the reading screen
// scrolls with room for its readings, and the keyboard never covers the field typed into.
#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "LayoutAudit.h"
#include "ScreenRoutes.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using ScreenRoutes::Road;
// Registering Road lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Road)

namespace {
// Each data function repeats its rows for both window sizes: 360x640 and 600x800.
const QList<QSize> sizes{{360, 640}, {600, 800}};

QString sizeName(const QSize& size)
{
    // Row names such as "360x640".
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QRectF sceneRect(const QQuickItem* item)
{
    // Maps the item's own rectangle into scene coordinates, so that items with different parents
    // can be compared.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}
} // namespace

class SmallWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void nothingCutOff_data();
    void nothingCutOff();
    void readingScreenScrollsToItsReadings_data();
    void readingScreenScrollsToItsReadings();
    void keyboardLeavesFocusedFieldClear_data();
    void keyboardLeavesFocusedFieldClear();

private:
    // The temporary directory lives as long as the test object, so the CSV written into it stays
    // for every case.
    QTemporaryDir m_dir;
    QString m_csv;
};

void SmallWindowsTest::initTestCase()
{
    m_csv = m_dir.filePath(QStringLiteral("Zaehler.csv"));
    QFile file(m_csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A minimal semicolon-separated file, whose path is passed to `everyScreen` when the routes
    // are built.
    file.write("Zaehler;Wert\n1;2\n");
}

void SmallWindowsTest::nothingCutOff_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Road>("road");
    for (const QSize& size : sizes) {
        // One row per window size and route: two sizes times every route.
        for (const Road& road : ScreenRoutes::everyScreen(m_csv)) {
            QTest::addRow("%s %s", qPrintable(sizeName(size)), qPrintable(road.name))
                << size << road;
        }
    }
}

void SmallWindowsTest::nothingCutOff()
{
    QFETCH(QSize, size);
    QFETCH(Road, road);
    GuiHarness gui;
    gui.windowSize = size;
    QStringList problems;
    // Collects the problems of every stop before failing, so a single failure lists all cut-off
    // items, each prefixed with its screen.
    for (const ScreenRoutes::Stop& stop : road.stops) {
        QVERIFY2(stop.open(gui), qPrintable(QStringLiteral("could not open ") + stop.screen));
        QTest::qWait(400); // pages slide in
        for (const QString& problem : LayoutAudit(gui.window()).problems()) {
            problems << stop.screen + QStringLiteral(": ") + problem;
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void SmallWindowsTest::readingScreenScrollsToItsReadings_data()
{
    QTest::addColumn<QSize>("size");
    for (const QSize& size : sizes) {
        QTest::newRow(qPrintable(sizeName(size))) << size;
    }
}

// Scrolled to its end, the reading screen shows room for several readings; where the window is
// short, most of its height.
void SmallWindowsTest::readingScreenScrollsToItsReadings()
{
    QFETCH(QSize, size);
    GuiHarness gui;
    gui.windowSize = size;
    using namespace ScreenRoutes;
    QVERIFY(logInHome(gui, DemoAccounts::reader) && openProperties(gui) && openFlats(gui) &&
            openMeters(gui) && openReading(gui));
    QQuickItem* scroller = gui.item(QStringLiteral("wertScroller"));
    QVERIFY(scroller);
    // The scroll distance left to the end; it is negative when the content fits, which the clamp
    // turns into 0.
    const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
    scroller->setProperty("contentY", std::max<qreal>(0, end));
    QTest::qWait(50);

    const QRectF list = sceneRect(gui.item(QStringLiteral("readingListCard")));
    const QRectF view = sceneRect(scroller);
    // The half-pixel allowance absorbs rounding in the scene mapping.
    QVERIFY2(list.bottom() <= view.bottom() + 0.5, "the readings' end stays out of reach");
    // If the screen scrolls, the readings must take at least 60 % of the view (300 px in a 500 px
    // view); if it does not scroll, at least 240 px.
    const qreal wanted = end > 0 ? 0.6 * view.height() : 240;
    QVERIFY2(list.height() >= wanted,
             qPrintable(QStringLiteral("readings %1 px high in a view of %2 px")
                            .arg(list.height())
                            .arg(view.height())));
}

void SmallWindowsTest::keyboardLeavesFocusedFieldClear_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("scroller");
    QTest::addColumn<QString>("field");
    for (const QSize& size : sizes) {
        // Two rows per size: the reading screen's value field, and the login screen's password
        // field.
        QTest::addRow("%s reading", qPrintable(sizeName(size))) << size << "reading"
                                                                << "wertScroller"
                                                                << "valueField";
        QTest::addRow("%s login password", qPrintable(sizeName(size))) << size << "login"
                                                                       << "loginScroller"
                                                                       << "passwordField";
    }
}

// A keyboard over the lower part of the window, as phones lay it: the field typed into, and
// what shows under it while typing, stay above the keyboard.
void SmallWindowsTest::keyboardLeavesFocusedFieldClear()
{
    QFETCH(QSize, size);
    QFETCH(QString, screen);
    QFETCH(QString, scroller);
    QFETCH(QString, field);
    GuiHarness gui;
    gui.windowSize = size;
    using namespace ScreenRoutes;
    if (screen == QLatin1String("reading")) {
        QVERIFY(logInHome(gui, DemoAccounts::reader) && openProperties(gui) && openFlats(gui) &&
                openMeters(gui) && openReading(gui));
    } else {
        QVERIFY(openLogin(gui));
        // On the login screen the password field is only waited for after the user name has been
        // typed.
        QVERIFY(gui.type(QStringLiteral("usernameField"), QStringLiteral("ableser"), true));
        QVERIFY(gui.waitForItem(field));
    }
    QQuickItem* area = gui.item(scroller);
    QVERIFY(area);
    // A keyboard as tall as a phone's: 40 % of the window.
    const qreal keyboardTop = size.height() * 0.6;
    // How much of the scroll area lies under the keyboard. In a 640 px window the keyboard starts
    // at 384, so an area ending at 640 gets an inset of 256.
    const qreal inset = sceneRect(area).bottom() - keyboardTop;
    area->setProperty("keyboardInset", inset);
    QVERIFY(gui.type(field, QStringLiteral("12")));
    QTest::qWait(50);

    const QRectF typed = sceneRect(gui.item(field));
    // The typed field must lie fully between the top of the scroll area and the top of the
    // keyboard.
    QVERIFY2(typed.bottom() <= keyboardTop && typed.top() >= sceneRect(area).top(),
             qPrintable(QStringLiteral("field at %1..%2, keyboard from %3")
                            .arg(typed.top())
                            .arg(typed.bottom())
                            .arg(keyboardTop)));
}

ZELVORA_GUI_TEST_MAIN(SmallWindowsTest)
#include "tst_small_windows.moc"
