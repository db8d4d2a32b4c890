// A meter reader's day against a slow and failing service. Whatever the service does, a value
// ends on the meter it was typed for, a swipe deletes the row that was seen, and nothing pressed
// is lost: once the queue is sent, the service holds exactly what the reader pressed.
#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "app/ZelvoraApplication.h"
#include "fixtures/DemoAccounts.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"
#include "store/LocalStore.h"
#include "store/StoreJson.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <map>

namespace {
using Kind = Messenger::Kind;
// Meter -> date -> value.
using Readings = std::map<QString, std::map<QString, double>>;

const QString flat = QString::fromLatin1(DemoAccounts::flatOf1001);
const char* const saveEndpoint = "/Verbrauch/SpeichernZaehlerwert";
const char* const listEndpoint = "/Verbrauch/ListeZaehlerwert";
const QString offlineQueued =
    QStringLiteral("Übermittlung wurde offline gespeichert und wird automatisch durchgeführt "
                   "sobald Ihre Verbindung stabil ist");
const QString savedNotice = QStringLiteral("Speichern Erfolgreich");
const QString allSent = QStringLiteral("Alle gespeicherten Werte erfolgreich Übertragen!");
// Long enough that a tap or a swipe surely lands before the answer.
constexpr int slowSaveMs = 2500;
constexpr int slowListMs = 700;
constexpr int waitMs = 20000;

QString day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("dd.MM.yyyy"));
}

ServiceFault fault(const char* path, ServiceFault::Kind kind)
{
    ServiceFault fault;
    fault.path = QString::fromLatin1(path);
    fault.kind = kind;
    return fault;
}

ServiceFault slow(const char* path, int delayMs)
{
    ServiceFault delay = fault(path, ServiceFault::Kind::Delay);
    delay.delayMs = delayMs;
    return delay;
}

Readings serviceReadings(ReferenceService& service, const QStringList& meters)
{
    Readings readings;
    for (const QString& meter : meters) {
        auto& ofMeter = readings[meter];
        for (const auto& reading : service.readings(meter)) {
            ofMeter[QString::fromStdString(reading["date"].get<std::string>())] =
                reading["value"].get<double>();
        }
    }
    return readings;
}

// The service's readings with the queued posts applied in save order, as sending the queue
// would leave them.
Readings heldReadings(ReferenceService& service, LocalStore& store, const QStringList& meters)
{
    Readings readings = serviceReadings(service, meters);
    const ListBox& queue = store.listBox(BoxNames::saveBoxName);
    std::vector<int> order(std::size_t(queue.length()));
    for (int i = 0; i < queue.length(); ++i) {
        order[std::size_t(i)] = i;
    }
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return queue.sequenceAt(a) < queue.sequenceAt(b); });
    for (const int i : order) {
        const auto post = storeValueToJson(queue.getAt(i));
        const QString meter = QString::fromStdString(post["IdentZaehler"].get<std::string>());
        const QString date =
            QString::fromStdString(post["Zaehlerwert"]["Datum"].get<std::string>());
        const double value = post["Zaehlerwert"]["Wert"].get<double>();
        if (value == -1) {
            readings[meter].erase(date);
        } else {
            readings[meter][date] = value;
        }
    }
    return readings;
}

// One line per reading, so that a comparison names the reading that differs.
QStringList lines(const Readings& readings)
{
    QStringList lines;
    for (const auto& [meter, ofMeter] : readings) {
        for (const auto& [date, value] : ofMeter) {
            lines << meter + " " + date + " " + QString::number(value);
        }
    }
    return lines;
}
} // namespace

class FieldDayTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyPressEndsWhereItWasTyped();

private:
    // Types the value, taps save and notes the press for the meter on the page.
    bool press(const QString& typed, double value, const QString& date);
    bool turnPage(int page);
    bool pickDate(const QString& date);
    // The meter whose readings the list shows.
    QString listedMeter() const;
    bool listShowsServiceReadings(const QString& meter);
    double serviceValue(const QString& meter, const QString& date);
    int queued() { return m_gui->app().store().listBox(BoxNames::saveBoxName).length(); }
    int count(Kind kind, const QString& text) const
    {
        return int(m_gui->messages.count(qMakePair(kind, text)));
    }
    bool anyError() const
    {
        return std::any_of(m_gui->messages.begin(), m_gui->messages.end(),
                           [](const auto& message) { return message.first == Kind::Error; });
    }

    std::unique_ptr<GuiHarness> m_gui;
    QStringList m_meters;
    int m_page = 0;
    // What the meters must hold at the end of the day.
    Readings m_expected;
};

void FieldDayTest::init()
{
    QSettings().clear();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    m_gui = std::make_unique<GuiHarness>();
    QVERIFY2(m_gui->service.isRunning(), qPrintable(m_gui->service.errorString()));
    QVERIFY(m_gui->launch());
}

void FieldDayTest::cleanup()
{
    m_gui.reset();
}

bool FieldDayTest::press(const QString& typed, double value, const QString& date)
{
    if (!m_gui->saveValue(typed)) {
        return false;
    }
    m_expected[m_meters.at(m_page)][date] = value;
    return true;
}

bool FieldDayTest::turnPage(int page)
{
    const char* button = page > m_page ? "nextMeter" : "previousMeter";
    while (m_page != page) {
        if (!m_gui->click(QString::fromLatin1(button))) {
            return false;
        }
        m_page += page > m_page ? 1 : -1;
    }
    return QTest::qWaitFor(
        [this] {
            const QQuickItem* screen = m_gui->item(QStringLiteral("wertScreen"));
            return screen && screen->property("position").toInt() == m_page;
        },
        waitMs);
}

bool FieldDayTest::pickDate(const QString& date)
{
    return m_gui->click(QStringLiteral("dateField")) &&
           m_gui->waitForItem(QStringLiteral("pickerGrid")) && m_gui->click("day-" + date) &&
           m_gui->click(QStringLiteral("datePickerOk")) &&
           m_gui->waitForGone(QStringLiteral("pickerGrid")) && QTest::qWaitFor([&] {
               const QQuickItem* text = m_gui->item(QStringLiteral("dateFieldText"));
               return text && text->property("text").toString() == date;
           });
}

QString FieldDayTest::listedMeter() const
{
    const QQuickItem* screen = m_gui->item(QStringLiteral("wertScreen"));
    const QObject* bloc = screen ? screen->property("bloc").value<QObject*>() : nullptr;
    return bloc ? bloc->property("zaehlerIdent").toString() : QString();
}

bool FieldDayTest::listShowsServiceReadings(const QString& meter)
{
    if (listedMeter() != meter || !m_gui->readingsLoaded()) {
        return false;
    }
    QStringList dates;
    for (const auto& reading : m_gui->service.readings(meter)) {
        dates << QString::fromStdString(reading["date"].get<std::string>());
    }
    return m_gui->column(QStringLiteral("readingList"), "date") == dates;
}

double FieldDayTest::serviceValue(const QString& meter, const QString& date)
{
    const auto readings = serviceReadings(m_gui->service, {meter});
    const auto& ofMeter = readings.at(meter);
    const auto found = ofMeter.find(date);
    return found == ofMeter.end() ? -1 : found->second;
}

void FieldDayTest::everyPressEndsWhereItWasTyped()
{
    const QString today = day(0);
    const QString yesterday = day(-1);
    QVERIFY(m_gui->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    QVERIFY(m_gui->waitForItem("homeScreen"));
    QVERIFY(m_gui->openFlat(DemoAccounts::propertyWithOwnMeters, flat));
    QTRY_VERIFY(!m_gui->column("zaehlerList", "ident").isEmpty());
    m_meters = m_gui->column("zaehlerList", "ident");
    QVERIFY(m_meters.size() >= 3);
    m_expected = serviceReadings(m_gui->service, m_meters);

    // Paging on faster than the lists come: each late answer belongs to a page already left,
    // and the list ends with the readings of the meter on the page.
    QVERIFY(m_gui->service.setFault(slow(listEndpoint, slowListMs)));
    QVERIFY(m_gui->openMeter(m_meters.at(0)));
    QVERIFY(turnPage(int(m_meters.size()) - 1));
    QVERIFY(turnPage(1));
    QTRY_VERIFY_WITH_TIMEOUT(listShowsServiceReadings(m_meters.at(1)), waitMs);
    QVERIFY(press("101,5", 101.5, today));
    QTRY_COMPARE_WITH_TIMEOUT(serviceValue(m_meters.at(1), today), 101.5, waitMs);

    // The next meter before the save's answer, and there another save, which waits in line
    // behind the first: each value stays with the meter it was typed for.
    QVERIFY(m_gui->service.setFault(slow(saveEndpoint, slowSaveMs)));
    QVERIFY(turnPage(0));
    const int savedBefore = count(Kind::Success, savedNotice);
    QVERIFY(press("202,5", 202.5, today));
    QVERIFY(turnPage(1));
    QVERIFY(press("212,5", 212.5, today));
    QVERIFY(turnPage(2));
    QTRY_COMPARE_WITH_TIMEOUT(count(Kind::Success, savedNotice), savedBefore + 2, waitMs);
    QCOMPARE(lines(serviceReadings(m_gui->service, m_meters)), lines(m_expected));
    QTRY_VERIFY_WITH_TIMEOUT(listShowsServiceReadings(m_meters.at(2)), waitMs);

    // A save, then at once a swipe: the row that goes is the one the reader swiped.
    QVERIFY(turnPage(1));
    QTRY_VERIFY_WITH_TIMEOUT(listShowsServiceReadings(m_meters.at(1)), waitMs);
    QVERIFY(pickDate(yesterday));
    QVERIFY(press("303", 303, yesterday));
    QTRY_VERIFY_WITH_TIMEOUT(serviceValue(m_meters.at(1), yesterday) == 303 &&
                                 listShowsServiceReadings(m_meters.at(1)),
                             waitMs);
    QVERIFY(pickDate(today));
    QVERIFY(press("304", 304, today));
    QVERIFY(m_gui->swipeLeft("readingRow_" + yesterday, 0.8));
    QVERIFY(m_gui->waitForGone("readingRow_" + yesterday));
    m_expected[m_meters.at(1)].erase(yesterday);
    QTRY_VERIFY_WITH_TIMEOUT(serviceValue(m_meters.at(1), yesterday) == -1 &&
                                 serviceValue(m_meters.at(1), today) == 304,
                             waitMs);

    // Leaving the screen while a save waits for its answer does not end the save.
    QVERIFY(turnPage(2));
    const int beforeBack = count(Kind::Success, savedNotice);
    QVERIFY(press("405", 405, today));
    QVERIFY(m_gui->back("wertScreen"));
    QTRY_COMPARE_WITH_TIMEOUT(count(Kind::Success, savedNotice), beforeBack + 1, waitMs);
    QCOMPARE(serviceValue(m_meters.at(2), today), 405.0);
    // Opened again, the meter lists the value although its screen never saw the answer.
    m_page = 2;
    QVERIFY(m_gui->openMeter(m_meters.at(2)));
    QTRY_VERIFY_WITH_TIMEOUT(listShowsServiceReadings(m_meters.at(2)), waitMs);
    QVERIFY(m_gui->back("wertScreen"));
    QVERIFY(m_gui->service.clearFaults());

    // The session ended on the service: the value waits in the queue, the reader logs in anew.
    m_page = 0;
    QVERIFY(m_gui->openMeter(m_meters.at(0)));
    QVERIFY(m_gui->service.expireSessions() > 0);
    m_gui->messages.clear();
    QVERIFY(press("506", 506, today));
    QVERIFY(m_gui->waitForItem("loginScreen", waitMs));
    QTRY_COMPARE_WITH_TIMEOUT(count(Kind::Info, offlineQueued), 1, waitMs);
    QCOMPARE(queued(), 1);
    QVERIFY(!anyError());
    QCOMPARE(serviceValue(m_meters.at(0), today), 202.5);
    QVERIFY(m_gui->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    QVERIFY(m_gui->waitForItem("homeScreen"));
    // The new session sends the waiting value by itself.
    QTRY_COMPARE_WITH_TIMEOUT(queued(), 0, waitMs);
    QCOMPARE(serviceValue(m_meters.at(0), today), 506.0);

    // A proxy's maintenance page, then a 503: both values are kept for later.
    QVERIFY(m_gui->service.setFault(fault(saveEndpoint, ServiceFault::Kind::Html)));
    QVERIFY(m_gui->openFlat(DemoAccounts::propertyWithOwnMeters, flat));
    m_page = 1;
    QVERIFY(m_gui->openMeter(m_meters.at(1)));
    m_gui->messages.clear();
    QVERIFY(press("607", 607, today));
    QTRY_COMPARE_WITH_TIMEOUT(count(Kind::Info, offlineQueued), 1, waitMs);
    QCOMPARE(queued(), 1);
    ServiceFault unavailable = fault(saveEndpoint, ServiceFault::Kind::Status);
    unavailable.status = 503;
    QVERIFY(m_gui->service.setFault(unavailable));
    QVERIFY(press("708", 708, today));
    QTRY_COMPARE_WITH_TIMEOUT(count(Kind::Info, offlineQueued), 2, waitMs);
    // The same meter and day as the oldest queued post: the newer press takes its place.
    QCOMPARE(queued(), 1);
    QVERIFY(!anyError());

    // The service answers again; a tap on the home screen's notice sends the queue.
    QVERIFY(m_gui->service.clearFaults());
    QVERIFY(m_gui->click("barItem_Start"));
    QVERIFY(m_gui->click("savedPostsNotice"));
    QTRY_COMPARE_WITH_TIMEOUT(count(Kind::Success, allSent), 1, waitMs);
    QVERIFY(m_gui->waitForGone("savedPostsNotice"));
    QCOMPARE(lines(heldReadings(m_gui->service, m_gui->app().store(), m_meters)),
             lines(m_expected));
    QCOMPARE(queued(), 0);
}

ZELVORA_GUI_TEST_MAIN(FieldDayTest)

#include "tst_field_day.moc"
