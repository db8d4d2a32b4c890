/*
 * Tests the messenger's lanes on a fake clock: each test builds a Messenger with a layout and a
 * FakeClock, posts notices with show, then advances the clock to the edges of each display time.
 * Under SnackBars, toasts() and bars() return one lane, so every kind queues behind the notice
 * being shown. Under ToastsAndBar, attention goes to the bar lane and other kinds to the toast
 * lane, each timing itself.
 */
#include "fakes/FakeClock.h"
#include "widgets/messages/MessageLane.h"
#include "widgets/messages/Messenger.h"

#include <QTest>

using namespace std::chrono_literals;
using Kind = Messenger::Kind;
using Layout = Messenger::Layout;

// Lets Layout values travel through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Messenger::Layout)

// The messenger's queues and display times, on a fake clock.
class MessengerTest : public QObject
{
    Q_OBJECT
private slots:
    void displayTimes_data();
    void displayTimes();
    void desktopShowsEveryNoticeInTurn();
    void phoneAttentionBarNeverDelaysToasts();
    void dismissShowsNextForItsFullTime();

private:
    // Returns "-" for an idle lane so a comparison tells "nothing shown" apart from any text.
    static QString shown(const MessageLane* lane) { return lane->showing() ? lane->text() : "-"; }
};

void MessengerTest::displayTimes_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("milliseconds");

    QTest::newRow("desktop error") << Layout::SnackBars << Kind::Error << 4000;
    QTest::newRow("desktop offline") << Layout::SnackBars << Kind::OfflineTop << 4000;
    QTest::newRow("desktop attention") << Layout::SnackBars << Kind::Attention << 10003;
    QTest::newRow("phone success toast") << Layout::ToastsAndBar << Kind::Success << 3000;
    QTest::newRow("phone offline toast") << Layout::ToastsAndBar << Kind::OfflineTop << 3000;
    QTest::newRow("phone attention bar") << Layout::ToastsAndBar << Kind::Attention << 10003;
}

void MessengerTest::displayTimes()
{
    QFETCH(Layout, layout);
    QFETCH(Kind, kind);
    QFETCH(int, milliseconds);

    FakeClock clock;
    Messenger messenger(layout, clock);
    // Attention goes to the bar lane and every other kind to the toast lane; on SnackBars both
    // calls give the same lane.
    const MessageLane* lane = kind == Kind::Attention ? messenger.bars() : messenger.toasts();
    messenger.show(kind, QStringLiteral("eins"));
    QCOMPARE(lane->kind(), kind);
    // One millisecond short of the display time the notice must still show; e.g. the 4000 row
    // checks at 3999 ms, then gone at 4000.
    clock.advance(std::chrono::milliseconds(milliseconds - 1));
    QCOMPARE(shown(lane), QStringLiteral("eins"));
    clock.advance(1ms);
    QVERIFY(!lane->showing());
}

void MessengerTest::desktopShowsEveryNoticeInTurn()
{
    FakeClock clock;
    Messenger messenger(Layout::SnackBars, clock);
    QCOMPARE(messenger.toasts(), messenger.bars());
    const MessageLane* lane = messenger.bars();
    messenger.show(Kind::Attention, QStringLiteral("Achtung"));
    messenger.show(Kind::OfflineTop, QStringLiteral("Offline"));
    messenger.show(Kind::Error, QStringLiteral("Fehler"));
    QCOMPARE(shown(lane), QStringLiteral("Achtung"));
    QCOMPARE(lane->waiting(), 2);
    // Each queued notice's time starts only when the one before it ends: 10003, then 4000, then
    // 4000.
    clock.advance(10003ms);
    QCOMPARE(shown(lane), QStringLiteral("Offline"));
    clock.advance(4000ms);
    QCOMPARE(shown(lane), QStringLiteral("Fehler"));
    clock.advance(4000ms);
    QCOMPARE(shown(lane), QStringLiteral("-"));
}

void MessengerTest::phoneAttentionBarNeverDelaysToasts()
{
    FakeClock clock;
    Messenger messenger(Layout::ToastsAndBar, clock);
    messenger.show(Kind::Attention, QStringLiteral("Zähler scannen abgebrochen."));
    messenger.show(Kind::OfflineTop, QStringLiteral("Offline"));
    messenger.show(Kind::Info, QStringLiteral("Gespeichert"));
    QCOMPARE(shown(messenger.bars()), QStringLiteral("Zähler scannen abgebrochen."));
    QCOMPARE(shown(messenger.toasts()), QStringLiteral("Offline"));
    clock.advance(3000ms);
    QCOMPARE(shown(messenger.toasts()), QStringLiteral("Gespeichert"));
    clock.advance(3000ms);
    QCOMPARE(shown(messenger.toasts()), QStringLiteral("-"));
    QCOMPARE(shown(messenger.bars()), QStringLiteral("Zähler scannen abgebrochen."));
    // The bar has run 6000 ms, so 4003 more reaches its 10003.
    clock.advance(4003ms);
    QCOMPARE(shown(messenger.bars()), QStringLiteral("-"));
}

void MessengerTest::dismissShowsNextForItsFullTime()
{
    FakeClock clock;
    Messenger messenger(Layout::SnackBars, clock);
    MessageLane* lane = messenger.bars();
    messenger.show(Kind::Error, QStringLiteral("Fehler"));
    messenger.show(Kind::Attention, QStringLiteral("Achtung"));
    clock.advance(1000ms);
    lane->dismiss();
    // Dismissing at 1000 ms shows the queued notice at once, with its time counted from the
    // dismissal.
    QCOMPARE(shown(lane), QStringLiteral("Achtung"));
    // The dismissed notice's time no longer runs.
    clock.advance(3000ms);
    QCOMPARE(shown(lane), QStringLiteral("Achtung"));
    QCOMPARE(clock.pendingAlarms(), 1);
    clock.advance(7002ms);
    // 3000 + 7002 = 10002 ms since the dismissal, one short of the attention time.
    QCOMPARE(shown(lane), QStringLiteral("Achtung"));
    clock.advance(1ms);
    QCOMPARE(shown(lane), QStringLiteral("-"));
    // Dismissing an idle lane leaves it idle.
    lane->dismiss();
    QCOMPARE(shown(lane), QStringLiteral("-"));
}

QTEST_GUILESS_MAIN(MessengerTest)
#include "tst_messenger.moc"
