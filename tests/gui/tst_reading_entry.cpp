// The reading screen guards what the reader types: the decimal point, questions about an
// implausible value or an occupied date, a deletion that can be taken back, nothing typed
// lost while paging or leaving, and save-and-next.
#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "app/ZelvoraApplication.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "service/RepositoryContext.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <limits>

namespace {
using Kind = Messenger::Kind;

// The demo meter whose readings the tests look up on the service.
const QString meter = QString::fromLatin1(DemoAccounts::meterOf1001);
// The whole error text that a refused input raises; it is compared exactly against the messages.
const QString badInput = QStringLiteral("Speichern nicht möglich. Überprüfen Sie ihre Eingaben.");

// A date counted from today in the dd.MM.yyyy form that the service readings and the row names
// use; day(1) is tomorrow, which has no reading yet.
QString day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("dd.MM.yyyy"));
}

QString text(const QQuickItem* item)
{
    return item ? item->property("text").toString() : QString();
}

// Three fixed decimals with a comma, as the field shows them: 12.5 gives "12,500".
QString typed(double value)
{
    return QString::number(value, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}
} // namespace

// init clears the settings and the app data folder, so no queued reading, cached period or
// preference carries over between tests.
class ReadingEntryTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void valueField_data();
    void valueField();
    void plausibility_data();
    void plausibility();
    void deletionUndo();
    void listShowsOnlyWhatHappened_data();
    void listShowsOnlyWhatHappened();
    void saveAndNext();

private:
    // The service gives NaN for a date without a reading, which is why the tests check with
    // std::isnan.
    double valueOn(const QString& date) { return m_gui->serviceValue(meter, date); }
    // The newest reading before today as the service holds it.
    std::pair<QDate, double> lastBeforeToday();
    bool paste(const QString& clipboard);
    std::unique_ptr<GuiHarness> m_gui;
};

void ReadingEntryTest::init()
{
    QSettings().clear();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    m_gui = std::make_unique<GuiHarness>();
    QVERIFY2(m_gui->service.isRunning(), qPrintable(m_gui->service.errorString()));
    QVERIFY(m_gui->launch());
}

void ReadingEntryTest::cleanup()
{
    m_gui.reset();
}

// The result starts as an invalid date with value 0. Any valid date compares greater than it, and
// a date string that fails to parse never replaces it. If the meter has no earlier reading, the
// date stays invalid, and plausibility checks for that.
std::pair<QDate, double> ReadingEntryTest::lastBeforeToday()
{
    std::pair<QDate, double> last;
    for (const auto& reading : m_gui->service.readings(meter)) {
        const QDate date = QDate::fromString(QString::fromStdString(reading.value("date", "")),
                                             QStringLiteral("dd.MM.yyyy"));
        // Strictly before today, so a reading saved today or tomorrow is not taken as the earlier
        // value.
        if (date < QDate::currentDate() && date > last.first) {
            last = {date, reading.value("value", 0.0)};
        }
    }
    return last;
}

// Puts the text on the clipboard and calls the field's paste method, so the whole string arrives
// at once instead of key by key. It returns false when the field is missing or the call fails.
bool ReadingEntryTest::paste(const QString& clipboard)
{
    QQuickItem* field = m_gui->item("valueField");
    if (!field) {
        return false;
    }
    QGuiApplication::clipboard()->setText(clipboard);
    field->forceActiveFocus();
    return QMetaObject::invokeMethod(field, "paste");
}

// Typed rows go through the input filter one key at a time. "7.1256" loses its fourth decimal,
// giving "7,125". In "1,2.3" the second separator is dropped, giving "1,23", and the error is
// shown, yet 1.23 is still saved. Pasted thousands forms leave the field empty.
void ReadingEntryTest::valueField_data()
{
    // entered: typed key by key, or pasted whole; shown: the field afterwards; sent: what the
    // service holds after the save (none: nothing to save); refused: the bad-input message.
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("sent");
    QTest::addColumn<bool>("refused");
    QTest::newRow("point typed") << false << "12.5"
                                 << "12,5" << 12.5 << false;
    QTest::newRow("comma typed") << false << "12,5"
                                 << "12,5" << 12.5 << false;
    QTest::newRow("point, fourth decimal cut") << false << "7.1256"
                                               << "7,125" << 7.125 << false;
    QTest::newRow("second separator typed") << false << "1,2.3"
                                            << "1,23" << 1.23 << true;
    QTest::newRow("point pasted") << true << "12.5"
                                  << "12,5" << 12.5 << false;
    QTest::newRow("thousands point pasted") << true << "1.234,5"
                                            << "" << double(NAN) << true;
    QTest::newRow("thousands comma pasted") << true << "1,234.5"
                                            << "" << double(NAN) << true;
}

void ReadingEntryTest::valueField()
{
    QFETCH(bool, pasted);
    QFETCH(QString, entered);
    QFETCH(QString, shown);
    QFETCH(double, sent);
    QFETCH(bool, refused);
    QVERIFY(m_gui->openDemoMeter());
    // A day without a reading, so that the save asks nothing about the date.
    QVERIFY(m_gui->useReadingDate(day(1)));
    m_gui->messages.clear();
    QVERIFY(pasted ? paste(entered) : m_gui->type("valueField", entered));
    QCOMPARE(text(m_gui->item("valueField")), shown);
    // Messages were cleared just before the input, so only what this input raised counts.
    QCOMPARE(m_gui->messages.contains(qMakePair(Kind::Error, badInput)), refused);
    // NaN in the sent column means the field ends up empty and no save button is offered.
    if (std::isnan(sent)) {
        QVERIFY(!m_gui->item("saveButton"));
        return;
    }
    QVERIFY(m_gui->click("saveButton"));
    QVERIFY(m_gui->answerSaveQuestions());
    QTRY_COMPARE(valueOn(day(1)), sent);
    // The newest row in the list must show the value exactly as the field showed it.
    QTRY_COMPARE(m_gui->column("readingList", "wertText").value(0), shown);
}

// With 1.0 above the last reading nothing is asked. With 10 below it, the save asks about a lower
// value. 50000 above it asks about the usage per day.
void ReadingEntryTest::plausibility_data()
{
    // above: the value pressed minus the newest earlier reading; asked: the question shown;
    // confirmed: "Trotzdem speichern", else "Korrigieren".
    QTest::addColumn<double>("above");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("usual consumption") << 1.0 << "" << true;
    QTest::newRow("lower, saved anyway") << -10.0 << "kleiner als der letzte Wert" << true;
    QTest::newRow("lower, corrected") << -10.0 << "kleiner als der letzte Wert" << false;
    QTest::newRow("far above the usual, saved anyway") << 50000.0 << "pro Tag" << true;
}

void ReadingEntryTest::plausibility()
{
    QFETCH(double, above);
    QFETCH(QString, asked);
    QFETCH(bool, confirmed);
    QVERIFY(m_gui->openDemoMeter());
    QVERIFY(m_gui->useReadingDate(day(1)));
    const auto last = lastBeforeToday();
    QVERIFY(last.first.isValid());
    // For example, a last reading of 1234.5 and above of -10 types "1224,500".
    const QString value = typed(last.second + above);
    QVERIFY(m_gui->service.clearRequests());

    QVERIFY(m_gui->type("valueField", value));
    QVERIFY(m_gui->click("saveButton"));
    if (asked.isEmpty()) {
        QVERIFY(!m_gui->item("saveQuestionText"));
    } else {
        QVERIFY(m_gui->waitForItem("saveQuestionText"));
        QVERIFY2(text(m_gui->item("saveQuestionText")).contains(asked),
                 qPrintable(text(m_gui->item("saveQuestionText"))));
        // The question quotes the earlier reading in the same three-decimal form.
        QVERIFY(text(m_gui->item("saveQuestionText")).contains(typed(last.second)));
        QVERIFY(m_gui->click(confirmed ? "saveQuestionConfirm" : "saveQuestionBack"));
        QVERIFY(m_gui->waitForGone("saveQuestionText"));
    }
    if (confirmed) {
        // Rounded to three decimals because the field keeps three; after the save the field is
        // empty again.
        QTRY_COMPARE(valueOn(day(1)), std::round((last.second + above) * 1000) / 1000);
        QCOMPARE(text(m_gui->item("valueField")), QString());
    } else {
        // Back at the value, nothing sent.
        QCOMPARE(text(m_gui->item("valueField")), value);
        // The absence of a reading cannot be polled, so the test waits a moment before checking
        // that nothing arrived.
        QTest::qWait(300);
        QVERIFY(std::isnan(valueOn(day(1))));
    }
}

// A swipe of 0.8 removes the row at once, but the deletion is held while the undo bar shows.
// Undoing restores the same list and sends nothing. Left alone, the bar ends within eight seconds
// and the reading is gone from the service.
void ReadingEntryTest::deletionUndo()
{
    QVERIFY(m_gui->openDemoMeter());
    QTRY_VERIFY(m_gui->column("readingList", "date").size() >= 2);
    const QStringList dates = m_gui->column("readingList", "date");
    const QString target = dates.at(0);
    const double kept = valueOn(target);

    // Taken back: the row returns in its place and the service keeps the reading.
    QVERIFY(m_gui->swipeLeft("readingRow_" + target, 0.8));
    QVERIFY(m_gui->waitForGone("readingRow_" + target));
    QVERIFY(m_gui->click("undoDeletion"));
    QVERIFY(m_gui->waitForGone("deletionUndoBar"));
    // Comparing the whole date list shows that the row came back in its old place.
    QTRY_COMPARE(m_gui->column("readingList", "date"), dates);
    QTest::qWait(500);
    QCOMPARE(valueOn(target), kept);

    // Left alone: sent once the bar ends.
    QVERIFY(m_gui->swipeLeft("readingRow_" + target, 0.8));
    QVERIFY(m_gui->waitForItem("deletionUndoBar"));
    QVERIFY(m_gui->waitForGone("deletionUndoBar", 8000));
    QTRY_VERIFY(std::isnan(valueOn(target)));
    QVERIFY(!m_gui->column("readingList", "date").contains(target));
}

void ReadingEntryTest::listShowsOnlyWhatHappened_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("refused deletion comes back") << "refused";
    QTest::newRow("no deletion outside the valid period") << "closed period";
    QTest::newRow("typed value kept across paging") << "paging";
    QTest::newRow("leaving with a typed value asks") << "leaving";
    QTest::newRow("a second value for a date asks") << "same date";
    QTest::newRow("a deletion leaves the page where it was") << "page still";
}

void ReadingEntryTest::listShowsOnlyWhatHappened()
{
    QFETCH(QString, road);
    QVERIFY(m_gui->openDemoMeter());
    QTRY_VERIFY(m_gui->column("readingList", "date").size() >= 2);
    const QStringList dates = m_gui->column("readingList", "date");

    if (road == "refused") {
        // Deletions go to the save endpoint, so refusing it refuses the deletion.
        ServiceFault refusal{"/Verbrauch/SpeichernZaehlerwert", ServiceFault::Kind::Refuse};
        refusal.message = QStringLiteral("Löschen nicht erlaubt.");
        QVERIFY(m_gui->service.setFault(refusal));
        QVERIFY(m_gui->swipeLeft("readingRow_" + dates.at(1), 0.8));
        QVERIFY(m_gui->waitForGone("readingRow_" + dates.at(1)));
        // Paging on sends the held deletion at once.
        QVERIFY(m_gui->click("nextMeter"));
        QVERIFY(m_gui->click("previousMeter"));
        QTRY_VERIFY(
            m_gui->messages.contains(qMakePair(Kind::Error, QString("Löschen nicht erlaubt."))));
        // After the refusal the full list is back exactly as before.
        QTRY_COMPARE(m_gui->column("readingList", "date"), dates);
    } else if (road == "closed period") {
        // The date field asks the service for the valid period once; the list knows it then.
        QVERIFY(m_gui->click("dateField"));
        QVERIFY(m_gui->waitForItem("pickerGrid"));
        QVERIFY(m_gui->click("datePickerCancel"));
        QVERIFY(m_gui->waitForGone("pickerGrid"));
        // Pulling down reloads the list so that the rows pick up the period that is now known.
        QVERIFY(m_gui->pullDown("readingList"));
        const QString old = dates.at(1);
        QTRY_VERIFY(!m_gui->item("readingRow_" + old) ||
                    m_gui->item("readingRow_" + old)->property("lockReason") != QString());
        QVERIFY(m_gui->swipeLeft("readingRow_" + old, 0.8));
        // A locked row has no delete action; its label says why, the row stays, and no undo bar
        // appears.
        QVERIFY(!m_gui->item("deleteAction_" + old));
        QVERIFY(text(m_gui->item("lockReason_" + old)).contains("nicht löschbar"));
        QVERIFY(m_gui->item("readingRow_" + old));
        QVERIFY(!m_gui->item("deletionUndoBar"));
    } else if (road == "paging") {
        QVERIFY(m_gui->type("valueField", "42,5"));
        QVERIFY(m_gui->click("nextMeter"));
        QTRY_COMPARE(text(m_gui->item("valueField")), QString());
        QVERIFY(m_gui->click("previousMeter"));
        // The typed value belongs to its meter: it is gone on the next meter and back on this one,
        // with the save button.
        QTRY_COMPARE(text(m_gui->item("valueField")), QString("42,5"));
        QVERIFY(m_gui->item("saveButton"));
    } else if (road == "leaving") {
        QVERIFY(m_gui->type("valueField", "42,5"));
        // The value was typed on the previous meter, and leaving from the next one still asks; the
        // question is first declined, then confirmed.
        QVERIFY(m_gui->click("nextMeter"));
        QVERIFY(m_gui->click("backButton"));
        QVERIFY(m_gui->waitForItem("leaveQuestionText"));
        QVERIFY(m_gui->click("leaveQuestionBack"));
        QVERIFY(m_gui->waitForGone("leaveQuestionText"));
        QVERIFY(m_gui->item("wertScreen"));
        QVERIFY(m_gui->click("backButton"));
        QVERIFY(m_gui->click("leaveQuestionConfirm"));
        QVERIFY(m_gui->waitForGone("wertScreen"));
    } else if (road == "page still") {
        // A phone's height: the readings lie below the form; the value field keeps its focus.
        m_gui->window()->resize(360, 640);
        QVERIFY(m_gui->type("valueField", ""));
        QQuickItem* scroller = m_gui->item("wertScroller");
        QVERIFY(scroller);
        QTRY_VERIFY(scroller->property("contentHeight").toReal() > scroller->height() + 80);
        scroller->setProperty("contentY",
                              scroller->property("contentHeight").toReal() - scroller->height());
        const qreal scrolled = scroller->property("contentY").toReal();
        const QString row = "readingRow_" + m_gui->column("readingList", "date").last();
        QVERIFY(m_gui->swipeLeft(row, 0.8));
        QVERIFY(m_gui->waitForGone(row));
        QTest::qWait(400);
        // Up to 40 pixels of drift is allowed, since the list loses a row.
        QVERIFY2(scroller->property("contentY").toReal() >= scrolled - 40,
                 qPrintable(QString::number(scroller->property("contentY").toReal())));
    } else {
        const QString date = dates.at(0);
        const double old = valueOn(date);
        QVERIFY(m_gui->useReadingDate(date));
        QVERIFY(m_gui->type("valueField", typed(old + 1)));
        QVERIFY(m_gui->click("saveButton"));
        QVERIFY(m_gui->waitForItem("saveQuestionText"));
        QCOMPARE(text(m_gui->item("saveQuestionText")),
                 QString("Für den %1 gibt es schon den Wert %2. Ersetzen?")
                     .arg(date, m_gui->column("readingList", "wertText").value(0)));
        QVERIFY(m_gui->answerSaveQuestions());
        QTRY_COMPARE(valueOn(date), old + 1);
    }
}

void ReadingEntryTest::saveAndNext()
{
    // The preference is set before the meter opens, so the first save already moves on.
    m_gui->app().repositoryContext().preferences->setBoolean(PrefKey::saveAndNext, true);
    QVERIFY(m_gui->openDemoMeter());
    QVERIFY(m_gui->useReadingDate(day(1)));
    const QString first = m_gui->item("infoZNr") ? text(m_gui->item("infoZNr")) : QString();
    QVERIFY(m_gui->saveValue("999999"));
    // A changed meter number means the screen moved to the next meter; the empty value field must
    // have focus again.
    QTRY_VERIFY(text(m_gui->item("infoZNr")) != first);
    QQuickItem* field = m_gui->item("valueField");
    QVERIFY(field);
    QTRY_VERIFY(field->hasActiveFocus());
    QCOMPARE(text(field), QString());
}

ZELVORA_GUI_TEST_MAIN(ReadingEntryTest)
#include "tst_reading_entry.moc"
