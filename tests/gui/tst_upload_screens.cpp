// The two upload pages as a user walks them: choose a file, find the property, upload through
// the service, confirm; and the refusals on the way.
#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "core/service/FakeConnectivity.h"
#include "fakes/FakeFilePicker.h"
#include "fixtures/DemoAccounts.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Returns the item's text property, or an empty string when no item has that object name, so a
// QCOMPARE on a missing label fails with a readable difference instead of dereferencing null.
QString textOf(const GuiHarness& gui, const QString& objectName)
{
    QQuickItem* label = gui.item(objectName);
    return label ? label->property("text").toString() : QString();
}

// Object names of the result row and its upload button for the one demo property with a data
// point; both suffixes come from the same fixture id, so they name the same property.
const QString row =
    QStringLiteral("vBoxLSRow_") + QLatin1String(DemoAccounts::propertyWithDataPoint);
const QString hochladen =
    QStringLiteral("hochladenButton_") + QLatin1String(DemoAccounts::propertyWithDataPoint);
} // namespace

// QtTest runs these slots in declaration order on one shared harness, and each slot starts where
// the last one left the screens: uploadAndConfirm needs the chosen file and enabled button that
// chooseFileAndProperty leaves behind.
class UploadScreensTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void chooseFileAndProperty();
    void uploadAndConfirm();
    void offlineHochladenIsRefused();

private:
    bool chooseFile();

    std::unique_ptr<GuiHarness> m_gui;
    QTemporaryDir m_dir;
    QString m_file;
};

void UploadScreensTest::initTestCase()
{
    // The file stays in the temporary folder for the whole run, because chooseFile hands its path
    // to the picker again in later slots.
    m_file = m_dir.filePath(QStringLiteral("Zaehler.csv"));
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Zaehler;Wert\n1;2\n");
    file.close();
    // Launching, logging in as the demo reader and opening the upload tab happen once, before any
    // slot; every slot assumes page 1 is showing.
    m_gui = std::make_unique<GuiHarness>();
    QVERIFY(m_gui->launch());
    QVERIFY(m_gui->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    QVERIFY(m_gui->click(QStringLiteral("barItem_Hochladen")));
    QVERIFY(m_gui->waitForItem(QStringLiteral("vBoxLSAuswahlScreen")));
}

bool UploadScreensTest::chooseFile()
{
    // The fake picker answers the next click with this result, so it has to be set before the
    // button is clicked; it is set anew on each call.
    m_gui->filePicker().next = FilePick{FilePick::Picked, {{"Zaehler.csv", m_file}}, {}};
    return m_gui->click(QStringLiteral("chooseFileButton")) &&
           m_gui->waitForItem(QStringLiteral("uploadStep2"));
}

void UploadScreensTest::chooseFileAndProperty()
{
    // Before a file is chosen there is no step 2 at all.
    QVERIFY(!m_gui->item(QStringLiteral("uploadStep2")));
    QVERIFY(!m_gui->item(QStringLiteral("searchField")));
    QVERIFY(chooseFile());
    QCOMPARE(textOf(*m_gui, QStringLiteral("chosenFileName")), QString("Zaehler.csv"));
    QVERIFY(m_gui->item(QStringLiteral("fileChosenMark")));
    QVERIFY(m_gui->waitForItem(row));

    QVERIFY(m_gui->type(QStringLiteral("searchField"), QStringLiteral("Hamburg"), true));
    QVERIFY(m_gui->waitForItem(row));

    // Deleting the file hides step 2; a new choice shows it with the search as it was.
    QVERIFY(m_gui->click(QStringLiteral("deleteFileButton")));
    QVERIFY(m_gui->waitForGone(QStringLiteral("uploadStep2")));
    QVERIFY(m_gui->item(QStringLiteral("chooseFileButton")));
    QVERIFY(chooseFile());
    // The search text survives deleting the file and choosing it again.
    QCOMPARE(textOf(*m_gui, QStringLiteral("searchField")), QString("Hamburg"));
    QVERIFY(m_gui->waitForItem(hochladen));
    QVERIFY(m_gui->item(hochladen)->isEnabled());
}

void UploadScreensTest::uploadAndConfirm()
{
    QVERIFY(m_gui->click(hochladen));
    QVERIFY(m_gui->waitForItem(QStringLiteral("uploadNowButton")));
    QCOMPARE(textOf(*m_gui, QStringLiteral("dataPointAdapter")),
             QString("Dateiformat: Zelvora CSV"));
    // The button turns enabled only some time after the page opens, so this polls rather than
    // checking once.
    QTRY_VERIFY(m_gui->item(QStringLiteral("uploadNowButton"))->isEnabled());
    QVERIFY(m_gui->click(QStringLiteral("uploadNowButton")));
    QVERIFY(m_gui->waitForItem(QStringLiteral("uploadDialogConfirm")));
    QCOMPARE(textOf(*m_gui, QStringLiteral("uploadDialogTitle")), QString("Erfolg"));
    QCOMPARE(textOf(*m_gui, QStringLiteral("uploadDialogText")),
             QString("Zählerdatei erfolgreich hochgeladen!"));
    // The fake service has recorded exactly one upload for this whole run.
    QCOMPARE(m_gui->service.uploads().size(), std::size_t(1));

    // "Ok": back on page 1 with the file button and no step 2.
    QVERIFY(m_gui->click(QStringLiteral("uploadDialogConfirm")));
    QVERIFY(m_gui->waitForGone(QStringLiteral("vBoxDetailed")));
    QVERIFY(m_gui->waitForItem(QStringLiteral("chooseFileButton")));
    QVERIFY(!m_gui->item(QStringLiteral("uploadStep2")));
    QVERIFY(!m_gui->item(QStringLiteral("chosenFileCard")));
}

void UploadScreensTest::offlineHochladenIsRefused()
{
    QVERIFY(chooseFile());
    QVERIFY(m_gui->waitForItem(hochladen));
    // The connection drops only once the button is shown, so it is the click on it that meets the
    // offline state.
    m_gui->connectivity().connected = false;
    QVERIFY(m_gui->click(hochladen));
    QVERIFY(m_gui->waitForItem(QStringLiteral("uploadDialogConfirm")));
    QCOMPARE(textOf(*m_gui, QStringLiteral("uploadDialogTitle")), QString("Upload nicht möglich!"));
    QCOMPARE(textOf(*m_gui, QStringLiteral("uploadDialogText")), QString("offline"));
    QVERIFY(m_gui->click(QStringLiteral("uploadDialogConfirm")));
    QVERIFY(m_gui->waitForGone(QStringLiteral("uploadDialogConfirm")));
    // The refusal never opened vBoxDetailed, the item uploadAndConfirm waits to vanish after its
    // Ok.
    QVERIFY(!m_gui->item(QStringLiteral("vBoxDetailed")));
    // Connectivity is restored so the shared harness is online again for whatever runs after this
    // slot.
    m_gui->connectivity().connected = true;
}

ZELVORA_GUI_TEST_MAIN(UploadScreensTest)
#include "tst_upload_screens.moc"
