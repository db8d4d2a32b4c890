#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "app/ApplicationHolders.h"
#include "app/ZelvoraApplication.h"
#include "core/service/FakeConnectivity.h"
#include "fixtures/DemoAccounts.h"
#include "service/QueueLedger.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"
#include "views/zaehler/bloc/TapCubit.h"

#include <QDate>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <cmath>

namespace {
using Kind = Messenger::Kind;

const QString meter = QString::fromLatin1(DemoAccounts::meterOf1001);

QString dayText(int offset)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("dd.MM.yyyy"));
}

QString text(const QQuickItem* item)
{
    return item ? item->property("text").toString() : QString();
}
} // namespace

// The offline queue in the reader's hands: readings saved offline go by themselves when the
// network returns, a refused one is shown with the service's reason and is corrected or
// discarded, the take-over leads to what blocks it, and a colleague's readings on the same
// device wait for his login without holding anything up.
class OfflineQueueTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void refusedReadingIsDecidedByTheReader_data();
    void refusedReadingIsDecidedByTheReader();
    void offlineDateUsesTheKnownPeriod();
    void anotherLoginsReadingsWaitForTheirAuthor();

private:
    bool logOut();
    bool saveOn(const QString& date, const QString& value);
    int queued() const { return m_gui->app().holders().savedPosts().count(); }
    double valueOn(const QString& date);
    std::unique_ptr<GuiHarness> m_gui;
};

void OfflineQueueTest::init()
{
    QSettings().clear();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    m_gui = std::make_unique<GuiHarness>();
    QVERIFY2(m_gui->service.isRunning(), qPrintable(m_gui->service.errorString()));
    QVERIFY(m_gui->launch());
}

void OfflineQueueTest::cleanup()
{
    m_gui.reset();
}

bool OfflineQueueTest::logOut()
{
    return m_gui->click("barItem_Start") && m_gui->click("logoutCard") &&
           m_gui->waitForItem("usernameField");
}

bool OfflineQueueTest::saveOn(const QString& date, const QString& value)
{
    return m_gui->useReadingDate(date) && m_gui->saveValue(value);
}

double OfflineQueueTest::valueOn(const QString& date)
{
    const double value = m_gui->serviceValue(meter, date);
    return std::isnan(value) ? -1.0 : value;
}

void OfflineQueueTest::refusedReadingIsDecidedByTheReader_data()
{
    QTest::addColumn<bool>("correct");
    QTest::newRow("corrected, reached from the take-over") << true;
    QTest::newRow("discarded, reached from the home notice") << false;
}

void OfflineQueueTest::refusedReadingIsDecidedByTheReader()
{
    QFETCH(bool, correct);
    const QString good = dayText(0);
    const QString closed = dayText(-200); // long before the valid period
    QVERIFY(m_gui->openDemoMeter());

    // Two readings saved offline: marked as waiting in the list, counted at home.
    m_gui->connectivity().set(false);
    QVERIFY(saveOn(good, "31"));
    QVERIFY(saveOn(closed, "32"));
    QTRY_COMPARE(queued(), 2);
    QTRY_VERIFY(m_gui->item("readingRow_" + good));
    const auto* mark = m_gui->item("readingRow_" + good)->findChild<QQuickItem*>("readingWaiting");
    QTRY_VERIFY(mark && mark->isVisible());

    // The network returns: the good one goes without a tap, the other is refused.
    m_gui->messages.clear();
    m_gui->connectivity().set(true);
    QTRY_COMPARE(valueOn(good), 31.0);
    QTRY_COMPARE(queued(), 1);
    QTRY_VERIFY(std::any_of(m_gui->messages.begin(), m_gui->messages.end(), [](const auto& m) {
        return m.first == Kind::Error && m.second.startsWith("Wert für Zähler") &&
               m.second.contains("außerhalb des gültigen Zeitraums");
    }));
    QTRY_VERIFY(!mark->isVisible());

    if (correct) {
        // The take-over names what blocks it and leads there.
        QVERIFY(m_gui->click("uebernahmeButton"));
        QVERIFY(m_gui->click("uebernahmeConfirm"));
        QVERIFY(m_gui->waitForItem("uebernahmeWaitingText"));
        QVERIFY(text(m_gui->item("uebernahmeWaitingText")).contains("1 abgelehnt"));
        QVERIFY(m_gui->service.takeOvers().empty());
        QVERIFY(m_gui->click("uebernahmeWaitingShow"));
    } else {
        QVERIFY(m_gui->back("wertScreen"));
        QVERIFY(m_gui->click("barItem_Start"));
        QVERIFY(m_gui->click("savedPostsNotice"));
    }
    QVERIFY(m_gui->waitForItem("pendingReadingsScreen"));
    QTRY_VERIFY(text(m_gui->item("pendingReason")).startsWith("Datum außerhalb"));
    QVERIFY(text(m_gui->item("pendingProperty")).startsWith("Liegenschaft 1001"));
    QCOMPARE(text(m_gui->item("pendingValue")), "32,0");

    if (correct) {
        QVERIFY(m_gui->click("pendingCorrect"));
        QTRY_COMPARE(text(m_gui->item("valueField")), "32,0");
        QCOMPARE(text(m_gui->item("dateFieldText")), closed);
        const QString fixed = dayText(-1);
        m_gui->app().holders().tap().sendData(fixed);
        QTRY_COMPARE(text(m_gui->item("dateFieldText")), fixed);
        QVERIFY(m_gui->click("saveButton"));
        QVERIFY(m_gui->answerSaveQuestions());
        QTRY_COMPARE(valueOn(fixed), 32.0);
        QTRY_COMPARE(queued(), 0);
        QVERIFY(m_gui->back("wertScreen"));
        QVERIFY(m_gui->waitForItem("pendingEmpty"));
        QVERIFY(m_gui->back("pendingReadingsScreen"));
        // Nothing blocks the take-over any more.
        QVERIFY(m_gui->click("uebernahmeButton"));
        QVERIFY(m_gui->click("uebernahmeConfirm"));
        QTRY_COMPARE(m_gui->service.takeOvers().size(), size_t(1));
    } else {
        QVERIFY(m_gui->click("pendingDiscard"));
        QVERIFY(m_gui->waitForItem("discardQuestion"));
        QVERIFY(text(m_gui->item("discardQuestion")).contains(closed));
        QVERIFY(m_gui->click("discardConfirm"));
        QVERIFY(m_gui->waitForItem("pendingEmpty"));
        QCOMPARE(queued(), 0);
        const auto discarded = m_gui->app().queueLedger().discarded();
        QCOMPARE(discarded.size(), size_t(1));
        QVERIFY(discarded.front().reason.startsWith("Datum außerhalb"));
    }
    QCOMPARE(valueOn(closed), -1.0);
}

void OfflineQueueTest::offlineDateUsesTheKnownPeriod()
{
    QVERIFY(m_gui->openDemoMeter());
    // Asked once with a connection, the meter's period is known offline too.
    QVERIFY(m_gui->click("dateField"));
    QVERIFY(m_gui->waitForItem("pickerGrid"));
    QVERIFY(m_gui->click("datePickerCancel"));
    QVERIFY(m_gui->waitForGone("pickerGrid"));

    m_gui->connectivity().set(false);
    QVERIFY(m_gui->service.setFault(ServiceFault{"*", ServiceFault::Kind::Drop}));
    QVERIFY(m_gui->click("dateField"));
    QVERIFY(m_gui->waitForItem("pickerGrid"));
    QVERIFY(m_gui->click("datePickerCancel"));
    QVERIFY(m_gui->waitForGone("pickerGrid"));

    // A meter never asked about: no picker, and the field says why.
    QVERIFY(m_gui->click("nextMeter"));
    QVERIFY(m_gui->click("dateField"));
    QVERIFY(m_gui->waitForItem("dateFieldHint"));
    QVERIFY(!m_gui->item("pickerGrid"));
}

void OfflineQueueTest::anotherLoginsReadingsWaitForTheirAuthor()
{
    const QString today = dayText(0);
    const QString pinMeter = QStringLiteral("Z-1005-01-01");
    const ServiceFault savesDrop{QStringLiteral("/Verbrauch/SpeichernZaehlerwert"),
                                 ServiceFault::Kind::Drop};
    // The reader's reading does not arrive; he hands the device over.
    QVERIFY(m_gui->openDemoMeter());
    QVERIFY(m_gui->service.setFault(savesDrop));
    QVERIFY(saveOn(today, "41"));
    QTRY_COMPARE(queued(), 1);
    QVERIFY(logOut());

    // His colleague logs in with the service back: his reading is not sent with her session.
    QVERIFY(m_gui->service.clearFaults());
    QVERIFY(m_gui->logIn(DemoAccounts::pin.login, DemoAccounts::pin.password));
    QVERIFY(m_gui->openFlat("1005", "W-1005-01") && m_gui->openMeter(pinMeter));
    QCOMPARE(queued(), 1);
    // She saves offline too; the network returns and only her reading goes.
    m_gui->connectivity().set(false);
    QVERIFY(saveOn(today, "52"));
    QTRY_COMPARE(queued(), 2);
    m_gui->connectivity().set(true);
    QTRY_COMPARE(m_gui->serviceValue(pinMeter, today), 52.0);
    QTRY_COMPARE(queued(), 1);
    QVERIFY(m_gui->click("barItem_Start"));
    QTRY_COMPARE(text(m_gui->item("savedPostsOtherLogins")),
                 QStringLiteral("davon 1 für eine andere Anmeldung"));
    QVERIFY(m_gui->click("savedPostsNotice"));
    QVERIFY(m_gui->waitForItem("pendingReadingsScreen"));
    QTRY_COMPARE(text(m_gui->item("pendingOtherLogins")),
                 QStringLiteral("1 Wert wartet auf eine andere Anmeldung: er wird gesendet, "
                                "sobald sich sein Erfasser anmeldet."));
    QVERIFY(!m_gui->item("pendingCorrect"));
    QCOMPARE(valueOn(today), -1.0);

    // Its author logs in again, and it goes by itself.
    QVERIFY(logOut());
    QVERIFY(m_gui->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    QTRY_COMPARE(valueOn(today), 41.0);
    QTRY_COMPARE(queued(), 0);
}

ZELVORA_GUI_TEST_MAIN(OfflineQueueTest)

#include "tst_offline_queue.moc"
