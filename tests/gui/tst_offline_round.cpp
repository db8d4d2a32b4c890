// A reader's day in a cellar: the property made available offline from its row, the service
// cut, a meter found by part of its number, a reading saved, and the figures on the lists.
#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "app/ZelvoraApplication.h"
#include "completion/ReadWindow.h"
#include "fixtures/DemoAccounts.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/LocalStore.h"

#include <QSettings>
#include <QTest>

namespace {
// Reads one named property of the item with the given object name, "text" unless told otherwise; a
// missing item gives an empty string, so a label that is not on screen yet reads as empty instead
// of failing.
QString textOf(const GuiHarness& gui, const QString& objectName, const char* property = "text")
{
    QQuickItem* label = gui.item(objectName);
    return label ? label->property(property).toString() : QString();
}

// "12/20" as the pair of numbers.
std::pair<int, int> figureOf(const QString& text)
{
    // Keeps only the text before the first blank and splits it at the slash, so "12/20" becomes
    // the parts "12" and "20".
    const QStringList parts = text.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('/'));
    // Anything other than exactly two parts gives (-1, -1), so a missing or empty label fails the
    // later check that the total is above zero.
    return parts.size() == 2 ? std::pair(parts[0].toInt(), parts[1].toInt()) : std::pair(-1, -1);
}
} // namespace

// Each test gets a new harness, logged in as the demo reader and waiting on the reading tab's
// property list.
class OfflineRoundTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void preparedPropertyWorksWithTheServiceCut();
    void searchTellsWhenNothingIsCached();

private:
    // ident names the meter's card on the flat's screen; number names its search hit and supplies
    // the digits that are typed.
    struct Meter
    {
        QString ident;
        QString number;
    };
    // A meter of the property without a reading in the window, from the cached lists.
    Meter unreadMeter(const QString& lsNr);
    std::unique_ptr<GuiHarness> m_gui;
};

void OfflineRoundTest::init()
{
    QSettings().clear();
    m_gui = std::make_unique<GuiHarness>();
    QVERIFY2(m_gui->service.isRunning(), qPrintable(m_gui->service.errorString()));
    QVERIFY(m_gui->launch());
    QVERIFY(m_gui->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    QVERIFY(m_gui->click("barItem_Ablesen"));
    // Waiting for this property's row means the list has loaded before any test clicks into it.
    QVERIFY(m_gui->waitForItem(QStringLiteral("lsRow_") + DemoAccounts::propertyWithOwnMeters));
}

// Walks the cache records: the property's flats under "wohnung_" plus its number, then each flat's
// meters under "zaehler_" plus the flat's ident. It returns the first meter whose last reading is
// outside the read window, and an empty Meter when there is none. It only finds something after
// preparation has filled the cache.
OfflineRoundTest::Meter OfflineRoundTest::unreadMeter(const QString& lsNr)
{
    KeyedBox& cache = m_gui->app().store().keyedBox(BoxNames::cacheBoxName);
    const auto flats = cache.getRecord<WohnungResponse>("wohnung_" + lsNr);
    // A record that is not in the cache is iterated as an empty list, so a gap ends the search
    // quietly.
    for (const WohnungModel& flat : flats ? flats->wohnung : std::vector<WohnungModel>{}) {
        const auto meters = cache.getRecord<ZaehlerResponse>("zaehler_" + flat.ident.value_or(""));
        for (const ZaehlerModel& meter : meters ? meters->zaehler : std::vector<ZaehlerModel>{}) {
            // Only numbers longer than six characters, so the last six typed in the search are a
            // true part and not the whole number.
            if (meter.zNr && meter.zNr->size() > 6 &&
                !readWithinWindow(meter.datum.value_or(""), QDateTime::currentDateTime())) {
                return {meter.ident.value_or(""), *meter.zNr};
            }
        }
    }
    return {};
}

void OfflineRoundTest::preparedPropertyWorksWithTheServiceCut()
{
    const QString lsNr = QString::fromLatin1(DemoAccounts::propertyWithOwnMeters);
    QVERIFY(m_gui->click("lsRowMenu_" + lsNr));
    QVERIFY(m_gui->click("prepareOffline_" + lsNr));
    QVERIFY(m_gui->waitForItem("preparationBar"));
    // Preparation loads the whole property, so the bar gets up to 30 seconds to go away.
    QVERIFY(m_gui->waitForGone("preparationBar", 30000));
    // The property row's figure is in its "first" property.
    QTRY_VERIFY(textOf(*m_gui, "lsProgress_" + lsNr, "first").contains(QLatin1Char('/')));
    const auto before = figureOf(textOf(*m_gui, "lsProgress_" + lsNr, "first"));
    QVERIFY(before.second > 0);

    const Meter meter = unreadMeter(lsNr);
    QVERIFY(!meter.ident.isEmpty());
    const QString& number = meter.number;

    ServiceFault cut;
    cut.path = QStringLiteral("*");
    cut.kind = ServiceFault::Kind::Drop;
    // The path "*" with Drop makes every service call fail, so from here on only cached data can
    // answer.
    QVERIFY(m_gui->service.setFault(cut));

    // A part of the number, typed with a blank in it.
    QVERIFY(m_gui->click("meterSearchButton"));
    QVERIFY(m_gui->waitForItem("meterSearchScreen"));
    const QString part = number.right(6);
    // The last six digits are typed with a blank after the third, for example "123456" as "123
    // 456"; the hit is still expected, so the search must look past the blank.
    QVERIFY(m_gui->type("meterNumberField", part.left(3) + QLatin1Char(' ') + part.mid(3)));
    QVERIFY(m_gui->click("meterHit_" + number));
    QVERIFY(m_gui->waitForItem("wertScreen"));
    QTRY_VERIFY(m_gui->readingsLoaded() && m_gui->readingPagesSettled());
    QTRY_VERIFY(textOf(*m_gui, "offlineNoteLine").startsWith("Offline – Stand: "));

    QVERIFY(m_gui->saveValue(QStringLiteral("99999")));
    // Offline, the save lands in the save box as its single entry.
    QTRY_VERIFY(m_gui->app().store().listBox(BoxNames::saveBoxName).length() == 1);

    // Back goes to the meter's flat, then to its property's flats with the figure gone up.
    QVERIFY(m_gui->back("wertScreen"));
    QVERIFY(m_gui->waitForItem("zaehlerScreen"));
    QVERIFY(m_gui->waitForItem("zaehlerCard_" + meter.ident));
    QVERIFY(m_gui->back("zaehlerScreen"));
    QVERIFY(m_gui->waitForItem("wohnungenScreen"));
    QTRY_VERIFY(!textOf(*m_gui, "propertyProgress").isEmpty());
    const auto after = figureOf(textOf(*m_gui, "propertyProgress"));
    // The meter was chosen unread, so the total stays the same and the read count goes up by
    // exactly one.
    QCOMPARE(after.second, before.second);
    QCOMPARE(after.first, before.first + 1);
    QVERIFY(textOf(*m_gui, "propertyOfflineMark").startsWith("Offline verfügbar · Stand "));
}

void OfflineRoundTest::searchTellsWhenNothingIsCached()
{
    QVERIFY(m_gui->click("meterSearchButton"));
    QVERIFY(m_gui->waitForItem("meterSearchScreen"));
    QVERIFY(m_gui->type("meterNumberField", "4711", true));
    QTRY_VERIFY(textOf(*m_gui, "meterSearchMessage").startsWith("Kein Zähler mit dieser Nummer"));
    QVERIFY(textOf(*m_gui, "meterSearchMessage").contains("offline verfügbar"));
}

ZELVORA_GUI_TEST_MAIN(OfflineRoundTest)

#include "tst_offline_round.moc"
