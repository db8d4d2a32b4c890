// What a resubmission pass tells the reader, by who started it: his own pass always says how
// it went; a pass nobody asked for speaks only when it sent or was refused something. A
// service in trouble never ends the session.
#include "RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"

#include <QTest>
#include <qcoro/qcorotask.h>

using Kind = MessageRecorder::Kind;

namespace {
// The date the given number of days before today, in the "dd.MM.yyyy" form used by saveZW and by
// the expected texts. A negative number gives a future date: dateBack(-14) is 14 days ahead.
QString dateBack(int days)
{
    return QDate::currentDate().addDays(-days).toString("dd.MM.yyyy");
}

// What the service and the link do during the pass. Each row sets one of these after the two
// readings are already queued.
enum class Condition {
    Offline,
    ServiceDropsAll,
    ServiceUnavailable, // 503 on every endpoint, the session check too
    SavesUnavailable,   // the session check passes, the first save answers 503
    AllAccepted,
    OneRefused
};

// Joins kind and text into one string, so a whole expected list compares in one QCOMPARE. The
// final return only covers a kind outside the cases.
QString describe(const ClientStack::Message& message)
{
    switch (message.kind) {
    case Kind::Error:
        return "error: " + message.text;
    case Kind::OfflineTop:
        return "offline: " + message.text;
    case Kind::Success:
        return "success: " + message.text;
    case Kind::Info:
        return "info: " + message.text;
    case Kind::Attention:
        return "attention: " + message.text;
    }
    return message.text;
}

// Builds a fault for one path, or for "*" to cover every endpoint. status only matters for the
// Status kind.
ServiceFault faultOn(const char* path, ServiceFault::Kind kind, int status = 0)
{
    ServiceFault fault;
    fault.path = path;
    fault.kind = kind;
    fault.status = status;
    return fault;
}
} // namespace

// The three column types of the data table must be declared as metatypes before QFETCH can take
// them.
Q_DECLARE_METATYPE(Condition)
Q_DECLARE_METATYPE(PassOrigin)
Q_DECLARE_METATYPE(PassOutcome::Kind)

class PassMessagesTest : public QObject
{
    Q_OBJECT
private slots:
    void toldByOrigin_data();
    void toldByOrigin();
};

void PassMessagesTest::toldByOrigin_data()
{
    QTest::addColumn<PassOrigin>("origin");
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<PassOutcome::Kind>("ending");
    QTest::addColumn<QStringList>("told");

    // The refused post is 70 days old: outside the period the service takes.
    const QString refusal =
        QStringLiteral("error: Wert für Zähler %1 vom %2 abgelehnt: Datum außerhalb des gültigen "
                       "Zeitraums (%3 - %4).")
            .arg(DemoAccounts::meterOf1001, dateBack(70), dateBack(60), dateBack(-14));
    // The 2 counts the two readings toldByOrigin queues, both still waiting after a pass that
    // delivered nothing.
    const QString unreachable = "error: Dienst nicht erreichbar – 2 Werte warten";
    for (const PassOrigin origin : {PassOrigin::User, PassOrigin::Automatic}) {
        const bool asked = origin == PassOrigin::User;
        // Names the row after origin and case, and puts the origin in the first column. It returns
        // the row so the other columns can be streamed on.
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", asked ? "reader" : "automatic", name) << origin;
        };
        // A pass that fails to deliver speaks only to a reader who started it; an automatic one
        // stays silent.
        const QStringList quietUnlessAsked = asked ? QStringList{unreachable} : QStringList{};
        row("offline") << Condition::Offline << PassOutcome::Kind::Offline
                       << (asked ? QStringList{"offline: Offline"} : QStringList{});
        row("connection dropped") << Condition::ServiceDropsAll << PassOutcome::Kind::NotDelivered
                                  << quietUnlessAsked;
        row("service answers 503")
            << Condition::ServiceUnavailable << PassOutcome::Kind::NotDelivered << quietUnlessAsked;
        row("saves answered 503") << Condition::SavesUnavailable << PassOutcome::Kind::NotDelivered
                                  << quietUnlessAsked;
        // Both origins expect the same message here, since the pass sent something.
        row("all accepted") << Condition::AllAccepted << PassOutcome::Kind::Completed
                            << QStringList{
                                   "success: Alle gespeicherten Werte erfolgreich Übertragen!"};
        // One reading refused and the other accepted gives an error for the refused one and an
        // info with the count for the rest, for both origins.
        row("one refused") << Condition::OneRefused << PassOutcome::Kind::Completed
                           << QStringList{refusal, "info: 1 Werte erfolgreich übertragen!"};
    }
}

void PassMessagesTest::toldByOrigin()
{
    QFETCH(PassOrigin, origin);
    QFETCH(Condition, condition);
    QFETCH(PassOutcome::Kind, ending);
    QFETCH(QStringList, told);
    // A new harness per row, so queued readings, faults and messages of one row never reach
    // another.
    RepositoryHarness h({}, 3000);
    QVERIFY2(h.service.isRunning(), qPrintable(h.service.errorString()));
    QVERIFY(h.logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));

    // The device reports no connection while saving, so both saveZW calls queue their reading
    // instead of sending it.
    h.connectivity.connected = false;
    auto client = h.repository();
    h.prefs->setString(PrefKey::lsNr, DemoAccounts::propertyWithOwnMeters);
    // Only OneRefused queues its first reading 70 days back, so the service refuses it; elsewhere
    // it is yesterday's, inside the period.
    const int firstDaysBack = condition == Condition::OneRefused ? 70 : 1;
    QVERIFY(QCoro::waitFor(
        client->writes().saveZW(DemoAccounts::meterOf1001, dateBack(firstDaysBack), 50)));
    QVERIFY(QCoro::waitFor(client->writes().saveZW(DemoAccounts::meterOf1001, dateBack(0), 51)));
    // Connectivity comes back for every condition except Offline, so the faults below are met by a
    // pass that reaches the service.
    h.connectivity.connected = condition != Condition::Offline;
    switch (condition) {
    case Condition::ServiceDropsAll:
        QVERIFY(h.service.setFault(faultOn("*", ServiceFault::Kind::Drop)));
        break;
    case Condition::ServiceUnavailable:
        QVERIFY(h.service.setFault(faultOn("*", ServiceFault::Kind::Status, 503)));
        break;
    case Condition::SavesUnavailable:
        // Only the save path fails here, so the pass gets past the session check and meets the 503
        // on its first save.
        QVERIFY(h.service.setFault(
            faultOn("/Verbrauch/SpeichernZaehlerwert", ServiceFault::Kind::Status, 503)));
        break;
    default:
        break;
    }
    // Forgets the login and save messages, so only what the pass raised is compared.
    h.clearMessages();

    const PassOutcome outcome = QCoro::waitFor(client->checkForConnectionAndTrySubmit(origin));
    QCOMPARE(outcome.kind, ending);
    QStringList messages;
    for (const auto& message : h.messages()) {
        messages << describe(message);
    }
    QCOMPARE(messages, told);
    // In every row, the harness must still report session state 1 afterwards and the token pref
    // must remain.
    QCOMPARE(h.sessionState(), 1);
    QVERIFY(h.prefs->contains(PrefKey::token));
}

QTEST_GUILESS_MAIN(PassMessagesTest)
#include "tst_pass_messages.moc"
