/*
 * Tests LoginThrottle's sliding-window count of failures. The clock callback returns the local
 * now, so time moves only when the test assigns to it. Keys come from addressKey and loginKey.
 * waitFor returns how long a key must wait, and zero means it may try now. recordFailure returns
 * an Attempt that withdraw can later remove.
 */
#include "LoginThrottle.h"

#include <QTest>

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// The reference service's login throttle (PINs per address, passwords per login name), on a
// clock the test moves.
class LoginThrottleTest : public QObject
{
    Q_OBJECT
private slots:
    void failuresWithinTheWindow_data();
    void failuresWithinTheWindow();
    void clientsAreCountedApart();
    void loginNamesInAnyCase();
    void attemptsCountWhileTheyRun();
};

// Allows five failures per minute. Failures at 0 to 4 s, asked at 5 s: the oldest leaves at 60 s,
// so the wait is 55000 ms. At exactly 60 s it no longer counts. In the sliding row, at 65 s the
// failures at 10 to 60 remain, five in all, so the wait runs until 70 s, which is 5000 ms.
void LoginThrottleTest::failuresWithinTheWindow_data()
{
    QTest::addColumn<QList<int>>("failureSeconds"); // when each failure happened
    QTest::addColumn<int>("askSecond");
    QTest::addColumn<int>("waitMs"); // 0: may try

    QTest::newRow("four failures") << QList{0, 1, 2, 3} << 4 << 0;
    QTest::newRow("fifth failure blocks") << QList{0, 1, 2, 3, 4} << 5 << 55000;
    QTest::newRow("until the oldest is a minute old") << QList{0, 1, 2, 3, 4} << 59 << 1000;
    QTest::newRow("then one more try") << QList{0, 1, 2, 3, 4} << 60 << 0;
    QTest::newRow("spread over more than a minute") << QList{0, 20, 40, 61, 62} << 63 << 0;
    QTest::newRow("sliding: the window restarts with the oldest left")
        << QList{0, 10, 20, 30, 40, 60} << 65 << 5000;
}

void LoginThrottleTest::failuresWithinTheWindow()
{
    QFETCH(QList<int>, failureSeconds);
    QFETCH(int, askSecond);
    QFETCH(int, waitMs);

    milliseconds now{0};
    // The arguments are the failure limit, the window length and the clock.
    LoginThrottle throttle(5, 1min, [&now] { return now; });
    const QString peer = LoginThrottle::addressKey(QHostAddress(QHostAddress::LocalHost));
    for (int second : failureSeconds) {
        now = std::chrono::seconds(second);
        throttle.recordFailure(peer);
    }
    now = std::chrono::seconds(askSecond);
    QCOMPARE(throttle.waitFor(peer).count(), waitMs);
}

void LoginThrottleTest::clientsAreCountedApart()
{
    milliseconds now{0};
    LoginThrottle throttle(5, 1min, [&now] { return now; });
    const auto key = [](const char* address) {
        return LoginThrottle::addressKey(QHostAddress(QString::fromLatin1(address)));
    };
    for (int i = 0; i < 5; ++i) {
        throttle.recordFailure(key("10.0.0.7"));
    }
    QVERIFY(throttle.waitFor(key("10.0.0.7")).count() > 0);
    // The same client over IPv6.
    QVERIFY(throttle.waitFor(key("::ffff:10.0.0.7")).count() > 0);
    QCOMPARE(throttle.waitFor(key("10.0.0.8")).count(), 0);
}

void LoginThrottleTest::loginNamesInAnyCase()
{
    milliseconds now{0};
    LoginThrottle throttle(5, 1min, [&now] { return now; });
    // Differences in case and surrounding spaces give the same key, so these five spellings reach
    // the limit for one name.
    for (const char* login : {"ableser", "Ableser", "ABLESER ", " ableser", "aBleser"}) {
        throttle.recordFailure(LoginThrottle::loginKey(QString::fromLatin1(login)));
    }
    QVERIFY(throttle.waitFor(LoginThrottle::loginKey(QStringLiteral("ableser"))).count() > 0);
    QCOMPARE(throttle.waitFor(LoginThrottle::loginKey(QStringLiteral("mieter"))).count(), 0);
}

void LoginThrottleTest::attemptsCountWhileTheyRun()
{
    // Five checks started at once are all counted before any ends; one that then succeeds no
    // longer counts.
    milliseconds now{0};
    LoginThrottle throttle(5, 1min, [&now] { return now; });
    const QString key = LoginThrottle::loginKey(QStringLiteral("ableser"));
    QList<LoginThrottle::Attempt> attempts;
    for (int i = 0; i < 5; ++i) {
        now = std::chrono::seconds(i);
        attempts << throttle.recordFailure(key);
    }
    QVERIFY(throttle.waitFor(key).count() > 0);
    // Withdrawing one of the five leaves four, below the limit, so no wait remains.
    throttle.withdraw(key, attempts[2]);
    QCOMPARE(throttle.waitFor(key).count(), 0);
}

QTEST_GUILESS_MAIN(LoginThrottleTest)
#include "tst_login_throttle.moc"
