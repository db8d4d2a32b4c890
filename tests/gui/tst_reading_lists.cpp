/*
 * GUI tests for the two reading lists: the property list reached through the reading bar item, and
 * the flat list of property 1001. Each case starts with cleared settings and a freshly launched
 * harness, logs in with a demo account and drives the window through object names. `column` reads
 * a list's model row by row, so a test can compare what is shown with a sorted copy.
 * `listRequests` counts the requests the harness's service received whose path starts with "/LS/",
 * so a test can check that the search sent none.
 */
#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "fixtures/DemoAccounts.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QSettings>
#include <QTest>

namespace {
using Kind = Messenger::Kind;

// The texts of one role, top to bottom, as the list shows them.
QStringList column(QQuickItem* list, const QByteArray& role)
{
    // The list's "model" property is read as an item model; a list without one gives an empty
    // result rather than a crash.
    auto* model = list->property("model").value<QAbstractItemModel*>();
    QStringList values;
    if (!model) {
        return values;
    }
    // A role name the model does not know gives the key -1, and data for that role reads as an
    // empty string, so a wrong role yields one empty string per row instead of failing.
    const int key = model->roleNames().key(role, -1);
    for (int row = 0; row < model->rowCount(); ++row) {
        values << model->index(row, 0).data(key).toString();
    }
    return values;
}

QString textOf(const GuiHarness& gui, const QString& objectName)
{
    QQuickItem* label = gui.item(objectName);
    // A missing label reads as an empty string, so a comparison fails instead of dereferencing
    // null.
    return label ? label->property("text").toString() : QString();
}

int listRequests(ReferenceService& service)
{
    int count = 0;
    for (const auto& request : service.requests()) {
        // `rfind` from position 0 only matches at the start, so this is a prefix test; the bool
        // adds 0 or 1 to the count.
        count += request["path"].get<std::string>().rfind("/LS/", 0) == 0;
    }
    return count;
}
} // namespace

class ReadingListsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void propertyTableSortsEachColumnBothWays_data();
    void propertyTableSortsEachColumnBothWays();
    void flatTableSortsEachColumnBothWays_data();
    void flatTableSortsEachColumnBothWays();
    void shortSearchToastsWithoutQuery();
    void administratorIsAskedToSearch();
    void propertyWithOwnMetersOffersThem();

private:
    bool openReading(const DemoAccounts::Account& account);
    std::unique_ptr<GuiHarness> m_gui;
};

void ReadingListsTest::init()
{
    // Settings stored by an earlier case, such as a chosen sort order, would otherwise carry over
    // into this one.
    QSettings().clear();
    m_gui = std::make_unique<GuiHarness>();
    QVERIFY2(m_gui->service.isRunning(), qPrintable(m_gui->service.errorString()));
    QVERIFY(m_gui->launch());
}

bool ReadingListsTest::openReading(const DemoAccounts::Account& account)
{
    // Stops at the first step that fails, so a false result means login, the bar click or the list
    // screen did not happen.
    return m_gui->logIn(account.login, account.password) && m_gui->click("barItem_Ablesen") &&
           m_gui->waitForItem("liegenschaftenScreen");
}

void ReadingListsTest::propertyTableSortsEachColumnBothWays_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QByteArray>("role");
    QTest::newRow("Adresse") << "header_Adresse" << QByteArray("strasse");
    QTest::newRow("LSNr") << "header_LSNr, Zeitraum" << QByteArray("nr");
}

void ReadingListsTest::propertyTableSortsEachColumnBothWays()
{
    QFETCH(QString, header);
    QFETCH(QByteArray, role);
    QVERIFY(openReading(DemoAccounts::reader));
    QVERIFY(m_gui->waitForItem("lsRow_1001"));
    QQuickItem* list = m_gui->item("lsList");
    // With fewer than two rows every order counts as sorted, so the checks below would prove
    // nothing.
    QVERIFY(column(list, role).size() > 1);

    QVERIFY(m_gui->click(header));
    QStringList ascending = column(list, role);
    QStringList expected = ascending;
    // The expected ascending order is QString's case-sensitive code-point order, so the list must
    // sort the same way.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(ascending, expected);

    QVERIFY(m_gui->click(header));
    // The second click on the same header must give exactly the reverse of the ascending list;
    // equal values stay equal when reversed, so ties do not break the comparison.
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(column(list, role), expected);
}

void ReadingListsTest::flatTableSortsEachColumnBothWays_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QByteArray>("role");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("Nr.") << "header_Nr." << QByteArray("nr") << true;
    QTest::newRow("Lage") << "header_Lage" << QByteArray("lage") << false;
    QTest::newRow("Nutzer") << "header_Aktueller Nutzer" << QByteArray("nutzerText") << false;
}

void ReadingListsTest::flatTableSortsEachColumnBothWays()
{
    QFETCH(QString, header);
    QFETCH(QByteArray, role);
    QFETCH(bool, numeric);
    QVERIFY(openReading(DemoAccounts::reader));
    QVERIFY(m_gui->click("lsRow_1001"));
    QVERIFY(m_gui->waitForItem("wohnungenScreen"));
    QVERIFY(m_gui->waitForItem(QStringLiteral("wohnungRow_") + DemoAccounts::flatOf1001));
    QQuickItem* list = m_gui->item("wohnungList");
    // Compares numbers for the "Nr." column: "9" against "10" is false as text but true as
    // numbers, where 9 < 10.
    const auto lessThan = [numeric](const QString& a, const QString& b) {
        return numeric ? a.toInt() < b.toInt() : a < b;
    };
    // The first click is expected to sort ascending and the second descending.
    for (const bool ascending : {true, false}) {
        QVERIFY(m_gui->click(header));
        const QStringList shown = column(list, role);
        QVERIFY(shown.size() > 1);
        // Checks neighbouring pairs instead of comparing with a sorted copy, so rows with equal
        // values may appear in any order; on failure the whole column is printed.
        for (int row = 1; row < shown.size(); ++row) {
            const QString& before = shown[row - 1];
            const QString& after = shown[row];
            QVERIFY2(!lessThan(ascending ? after : before, ascending ? before : after),
                     qPrintable(shown.join(',')));
        }
    }
}

void ReadingListsTest::shortSearchToastsWithoutQuery()
{
    QVERIFY(openReading(DemoAccounts::reader));
    QVERIFY(m_gui->waitForItem("lsRow_1001"));
    // Clearing requests and messages here means that only what typing the search triggers gets
    // counted.
    QVERIFY(m_gui->service.clearRequests());
    m_gui->messages.clear();
    QVERIFY(m_gui->type("searchField", "ab", true));
    // Typing only two characters must produce exactly one info message.
    QTRY_COMPARE(m_gui->messages.size(), 1);
    QCOMPARE(m_gui->messages.first(),
             qMakePair(Kind::Info,
                       QStringLiteral("Bitte mindestens drei Zeichen in das Suchfeld eingeben.")));
    // Gives a late list request time to reach the service before the count, so a zero count is
    // meaningful.
    QTest::qWait(300);
    QCOMPARE(listRequests(m_gui->service), 0);
}

void ReadingListsTest::administratorIsAskedToSearch()
{
    QVERIFY(openReading(DemoAccounts::admin));
    QVERIFY(m_gui->waitForItem("listMessage"));
    QCOMPARE(textOf(*m_gui, "listMessage"), QStringLiteral("Keine Liegenschaft gefunden"));
    // Pulling down on the message area must replace the first message with the prompt to use the
    // search field.
    QVERIFY(m_gui->pullDown("listMessageArea"));
    QTRY_COMPARE(textOf(*m_gui, "listMessage"),
                 QStringLiteral("Bitte verwenden Sie das Suchfeld."));
}

void ReadingListsTest::propertyWithOwnMetersOffersThem()
{
    QVERIFY(openReading(DemoAccounts::reader));
    QVERIFY(m_gui->click(QStringLiteral("lsRow_") + DemoAccounts::propertyWithOwnMeters));
    QVERIFY(m_gui->click("lsZaehlerButton"));
    QVERIFY(m_gui->waitForItem(QStringLiteral("zaehlerCard_") + DemoAccounts::propertyMeterOf1001));
    // The info card's flat location line stays hidden for a property whose meters belong to the
    // property itself.
    QVERIFY(!m_gui->item("lsInfoCard")->findChild<QQuickItem*>("infoFlatLage")->isVisible());
}

ZELVORA_GUI_TEST_MAIN(ReadingListsTest)

#include "tst_reading_lists.moc"
