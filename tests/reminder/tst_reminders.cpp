/*
 * Tests the monthly meter-reading reminder in three areas. nextInstanceOfTimer must choose the
 * first due time correctly. Through InProcessNotifications, the reminder is scheduled, replaced
 * and cancelled, and a sample notification is shown and its tap reported through
 * NotificationSubjects. The in-process timer must deliver repeating reminders correctly.
 * FixedTimeZone supplies the device zone, so results do not depend on the machine running the
 * test. Each test that uses the platform initialises it first, except the one checking that it
 * refuses to work uninitialised.
 */
#include "platform/InProcessNotifications.h"
#include "platform/NativeTimeZone.h"
#include "reminder/NotificationSubjects.h"
#include "reminder/ReminderNotifications.h"
#include "reminder/TimeZone.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <qcoro/qcorotask.h>

namespace {
// Returns a fixed zone id, so TimeZone can be tested with any zone, including an unknown one.
class FixedTimeZone : public NativeTimeZone
{
public:
    explicit FixedTimeZone(QByteArray id) : m_id(std::move(id)) {}
    QByteArray localTimeZoneId() const override { return m_id; }

private:
    QByteArray m_id;
};

// Used both to build wall-clock times for test data and to read scheduled due times back as Berlin
// local time.
const QTimeZone berlin("Europe/Berlin");

QDateTime inBerlin(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), berlin);
}

// Far enough ahead that the in-process timer leaves the reminder pending.
int futureYear()
{
    return QDate::currentDate().year() + 2;
}

// Uses id 7. The repeat tests look the reminder up again by this id after it fires.
Notification plainNotification()
{
    return Notification{7, QStringLiteral("Titel"), QStringLiteral("Text"), {}, QString()};
}
} // namespace

class RemindersTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void firstReminder_data();
    void firstReminder();
    void unknownZoneSchedulesNothing();
    void monthlyReminderIsScheduledAndReplacedAndTurnedOff();
    void platformRefusesBeforeInitialisation();
    void sampleIsShownAndItsTapReported();
    void dueReminderIsDeliveredOnceAndRepeatsNextMonth();
    void missedRepetitionsKeepDayAndWallClock_data();
    void missedRepetitionsKeepDayAndWallClock();
};

// Any warning logged during a test fails it. sampleIsShownAndItsTapReported expects only a debug
// message, which this pattern does not catch.
void RemindersTest::init()
{
    // A timer refused for a month's wait says so only by a warning.
    QTest::failOnWarning(QRegularExpression(".*"));
}

// Each row gives the device zone, the current time and the expected first instant in UTC. The
// reminder falls at 12:45 on the 25th in the device's zone.
void RemindersTest::firstReminder_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("expectedUtc");

    const auto utc = [](const char* text) {
        return QDateTime::fromString(text, Qt::ISODate);
    };
    // Worked example: 12:44 on 25 June in Berlin (UTC+2) is before that day's 12:45, so the
    // reminder is 10:45 UTC. At 12:46 on 25 December the slot has passed, so it moves to 25
    // January, which is 11:45 UTC in winter time.
    QTest::newRow("12:44 on the 25th: a minute later")
        << QByteArray("Europe/Berlin") << inBerlin(2024, 6, 25, 12, 44)
        << utc("2024-06-25T10:45:00Z");
    QTest::newRow("12:46 on 25 December: 25 January")
        << QByteArray("Europe/Berlin") << inBerlin(2024, 12, 25, 12, 46)
        << utc("2025-01-25T11:45:00Z");
    QTest::newRow("3 March: 25 March")
        << QByteArray("Europe/Berlin") << inBerlin(2024, 3, 3, 8, 0) << utc("2024-03-25T11:45:00Z");
    // 26 March is past the 25th, so the next reminder is 25 April, after the switch to summer
    // time. 12:45 local is then 10:45 UTC, not 11:45.
    QTest::newRow("into summer time keeps 12:45")
        << QByteArray("Europe/Berlin") << inBerlin(2024, 3, 26, 9, 0)
        << utc("2024-04-25T10:45:00Z");
    QTest::newRow("into winter time keeps 12:45")
        << QByteArray("Europe/Berlin") << inBerlin(2024, 10, 26, 9, 0)
        << utc("2024-11-25T11:45:00Z");
    // Gives the first row's instant in UTC. The expected result is the same, so the zone carried
    // by the input QDateTime must not matter.
    QTest::newRow("now as a UTC time") << QByteArray("Europe/Berlin") << utc("2024-06-25T10:44:00Z")
                                       << utc("2024-06-25T10:45:00Z");
    // 16:44 UTC is 12:44 in New York summer time (UTC−4), so 12:45 there is 16:45 UTC. The
    // device's zone decides, not Berlin's.
    QTest::newRow("the device's own zone")
        << QByteArray("America/New_York") << utc("2024-06-25T16:44:00Z")
        << utc("2024-06-25T16:45:00Z");
}

// Checks both the instant and that, read in the device zone, it shows 12:45.
void RemindersTest::firstReminder()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, expectedUtc);
    const FixedTimeZone device(zone);
    const auto first = nextInstanceOfTimer(TimeZone(device), now);
    QVERIFY2(first.ok(), qPrintable(first.error));
    QCOMPARE(first.value->toUTC(), expectedUtc);
    QCOMPARE(first.value->toTimeZone(QTimeZone(zone)).time(), QTime(12, 45));
}

// An unknown zone id must produce an error that names the id, and nothing may be scheduled under
// the reminder's id.
void RemindersTest::unknownZoneSchedulesNothing()
{
    InProcessNotifications notifications;
    // initialize and the scheduling calls give an empty result on success. A negated QVERIFY
    // therefore expects no error.
    QVERIFY(!QCoro::waitFor(notifications.initialize(NotificationInitSettings{})));
    const FixedTimeZone device("Mars/Olympus");
    const auto error = QCoro::waitFor(scheduleMonthlyNotification(notifications, TimeZone(device)));
    QVERIFY(error);
    QVERIFY2(error->contains("Mars/Olympus"), qPrintable(*error));
    QVERIFY(!notifications.scheduled(Reminder::notificationId));
}

void RemindersTest::monthlyReminderIsScheduledAndReplacedAndTurnedOff()
{
    InProcessNotifications notifications;
    NotificationSubjects subjects;
    QVERIFY(!QCoro::waitFor(initNotifications(notifications, subjects)));
    const FixedTimeZone device("Europe/Berlin");
    const TimeZone timeZone(device);

    // The date is two years ahead, so the in-process timer does not fire during the test. 3 March
    // gives 25 March 12:45.
    QVERIFY(!QCoro::waitFor(
        scheduleMonthlyNotification(notifications, timeZone, inBerlin(futureYear(), 3, 3, 8, 0))));
    const auto* reminder = notifications.scheduled(Reminder::notificationId);
    QVERIFY(reminder);
    QCOMPARE(reminder->due, inBerlin(futureYear(), 3, 25, 12, 45));
    QCOMPARE(reminder->options.repeat, RepeatMatch::DayOfMonthAndTime);
    QCOMPARE(reminder->notification.title, QString("Jetzt Heizzähler ablesen!"));
    QCOMPARE(reminder->notification.body,
             QString("Vergessen Sie nicht Ihre monatliche Zähler Ablesung durchzuführen!"));
    // The scheduled reminder uses channel "0". The sample shown later uses channel "1", so the two
    // are kept on separate channels.
    QCOMPARE(reminder->notification.details.android.channelId, QString("0"));
    QCOMPARE(reminder->notification.details.android.channelName, QString("Ablesen Monthly"));
    // The payload must be an empty string that is still non-null.
    QVERIFY(!reminder->notification.payload.isNull());
    QVERIFY(reminder->notification.payload.isEmpty());

    // Switched on again: the same id replaces the earlier reminder.
    QVERIFY(!QCoro::waitFor(
        scheduleMonthlyNotification(notifications, timeZone, inBerlin(futureYear(), 3, 26, 8, 0))));
    // 26 March is past the 25th, so the new reminder lands on 25 April. Only one entry exists
    // under the id.
    QCOMPARE(notifications.scheduled(Reminder::notificationId)->due,
             inBerlin(futureYear(), 4, 25, 12, 45));

    // Turning the reminder off must remove the scheduled entry.
    QVERIFY(!QCoro::waitFor(turnOffNotification(notifications)));
    QVERIFY(!notifications.scheduled(Reminder::notificationId));
}

// Without initialize, scheduling and showing both return an error, and nothing ends up scheduled
// or shown.
void RemindersTest::platformRefusesBeforeInitialisation()
{
    InProcessNotifications notifications;
    const FixedTimeZone device("Europe/Berlin");
    QVERIFY(QCoro::waitFor(scheduleMonthlyNotification(notifications, TimeZone(device))));
    QVERIFY(!notifications.scheduled(Reminder::notificationId));
    QVERIFY(QCoro::waitFor(showNotification(notifications)));
    QVERIFY(notifications.shownNotifications().isEmpty());
}

void RemindersTest::sampleIsShownAndItsTapReported()
{
    InProcessNotifications notifications;
    NotificationSubjects subjects;
    QVERIFY(!QCoro::waitFor(initNotifications(notifications, subjects)));
    // Prepared twice: a tap must still be reported once.
    QVERIFY(!QCoro::waitFor(initNotifications(notifications, subjects)));
    // The spy is created after both initialisations, so it counts only emissions caused by the tap
    // below.
    QSignalSpy selected(&subjects, &NotificationSubjects::selectNotificationSubject);

    QVERIFY(!QCoro::waitFor(showNotification(notifications)));
    QCOMPARE(notifications.shownNotifications().size(), 1);
    const Notification sample = notifications.shownNotifications().first();
    QCOMPARE(sample.payload, QString("Erinnerung Ablesung"));
    QCOMPARE(sample.details.android.channelId, QString("1"));
    QCOMPARE(sample.details.android.channelName, QString("Ablesen"));

    // The tap logs its payload at debug level. ignoreMessage requires that line to appear and
    // keeps it out of the output.
    QTest::ignoreMessage(QtDebugMsg, "notification payload: Erinnerung Ablesung");
    // activate stands in for a user tapping the shown notification with this id.
    notifications.activate(Reminder::notificationId);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(subjects.latestSelected(), std::optional<QString>("Erinnerung Ablesung"));

    QSignalSpy cleared(&notifications, &InProcessNotifications::notificationsCleared);
    // Turning off also clears shown notifications, and notificationsCleared is emitted exactly
    // once.
    QVERIFY(!QCoro::waitFor(turnOffNotification(notifications)));
    QCOMPARE(cleared.size(), 1);
    QVERIFY(notifications.shownNotifications().isEmpty());
}

// Schedules a monthly reminder 50 ms ahead and waits for it to be delivered. It then checks that
// the reminder was rescheduled for the same wall-clock time next month, with the day clamped to
// that month's length. For example, a reminder due on 31 January moves to 28 or 29 February.
void RemindersTest::dueReminderIsDeliveredOnceAndRepeatsNextMonth()
{
    InProcessNotifications notifications;
    QVERIFY(!QCoro::waitFor(notifications.initialize(NotificationInitSettings{})));
    QSignalSpy shown(&notifications, &InProcessNotifications::notificationShown);
    const QDateTime due = QDateTime::currentDateTime().toTimeZone(berlin).addMSecs(50);
    ScheduleOptions monthly;
    monthly.repeat = RepeatMatch::DayOfMonthAndTime;
    QVERIFY(!QCoro::waitFor(notifications.zonedSchedule(plainNotification(), due, monthly)));

    QVERIFY(shown.wait(5000));
    QCOMPARE(shown.first().at(0).toInt(), 7);
    const QDateTime next = notifications.scheduled(7)->due.toTimeZone(berlin);
    // The expected date starts from the 1st before adding a month, so addMonths cannot clamp the
    // day itself. The day is then clamped explicitly with std::min.
    const QDate nextMonth = QDate(due.date().year(), due.date().month(), 1).addMonths(1);
    QCOMPARE(next.date(), QDate(nextMonth.year(), nextMonth.month(),
                                std::min(due.date().day(), nextMonth.daysInMonth())));
    QCOMPARE(next.time(), due.time());
    // A further 300 ms with no signal shows the reminder fired once and was not delivered again
    // straight away.
    QVERIFY(!shown.wait(300));
    QCOMPARE(shown.size(), 1);
}

// The first due dates lie in 2020, long past, so many monthly repetitions have been missed by the
// time the test runs.
void RemindersTest::missedRepetitionsKeepDayAndWallClock_data()
{
    QTest::addColumn<QDateTime>("firstDue");
    // 25 October 2020 is the day Berlin left summer time. Every repetition must still keep its
    // local wall-clock time across later switches.
    QTest::newRow("25th at 12:45 across summer and winter time") << inBerlin(2020, 10, 25, 12, 45);
    // After months shorter than 31 days, the day must return to 31, or to the next month's last
    // day, rather than stay at an earlier clamped day.
    QTest::newRow("31st after shorter months") << inBerlin(2020, 1, 31, 12, 0);
}

// The past due time fires at once. The next due time must then lie in the future, keep the time of
// day, and use the original day clamped to that month's length.
void RemindersTest::missedRepetitionsKeepDayAndWallClock()
{
    QFETCH(QDateTime, firstDue);
    InProcessNotifications notifications;
    QVERIFY(!QCoro::waitFor(notifications.initialize(NotificationInitSettings{})));
    QSignalSpy shown(&notifications, &InProcessNotifications::notificationShown);
    ScheduleOptions monthly;
    monthly.repeat = RepeatMatch::DayOfMonthAndTime;
    QVERIFY(!QCoro::waitFor(notifications.zonedSchedule(plainNotification(), firstDue, monthly)));

    QVERIFY(shown.wait(5000));
    const QDateTime next = notifications.scheduled(7)->due.toTimeZone(berlin);
    QVERIFY(next > QDateTime::currentDateTime());
    QCOMPARE(next.time(), firstDue.time());
    QCOMPARE(next.date().day(), std::min(firstDue.date().day(), next.date().daysInMonth()));
    // Missed months are not shown one after another.
    QVERIFY(!shown.wait(300));
    QCOMPARE(shown.size(), 1);
}

QTEST_GUILESS_MAIN(RemindersTest)
#include "tst_reminders.moc"
