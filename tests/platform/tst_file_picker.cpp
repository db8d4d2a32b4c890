/*
 * Drives QuickDialogFilePicker against a QML item shown in a real window and checks the FilePick
 * it returns for four cases: an accepted dialog, a rejected dialog, a screen destroyed while its
 * dialog is open, and an object with no QML engine. Each test starts pickFile in a coroutine that
 * writes into a local optional. It then finds the open dialog among the screen's children and its
 * visible popup among the window's descendants, acts on them, and waits for the optional to fill.
 * init rebuilds the screen before every test, so each test starts with an item that has no dialog.
 */
#include "platform/filepicker/QuickDialogFilePicker.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <memory>

// The desktop picker opens Qt Quick Dialogs' FileDialog from the asking screen's engine and
// reports what the user did with it.
class FilePickerTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void dialogOutcome_data();
    void dialogOutcome();
    void closingTheScreenEndsThePick();
    void screenWithoutEngineIsUnsupported();

private:
    QObject* openDialog();

    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_screen;
};

// Runs before every test. Resetting m_screen deletes the previous test's item, and anything
// parented to it, before a new item is created from an inline component. The new item is created
// by m_engine, so it carries the QML context that a plain QObject lacks.
void FilePickerTest::init()
{
    QQmlComponent component(&m_engine);
    component.setData("import QtQuick\nItem {}\n", QUrl());
    m_screen.reset(qobject_cast<QQuickItem*>(component.create()));
    QVERIFY(m_screen);
    // The dialog opens over the screen's window.
    m_screen->setParentItem(m_window.contentItem());
    m_window.show();
}

// Polls for up to 5000 ms for a visible child of the screen that has a selectedFile property, and
// takes it as the dialog. It returns null on timeout. If several children match, the last one in
// child order is returned.
QObject* FilePickerTest::openDialog()
{
    QObject* dialog = nullptr;
    const bool opened = QTest::qWaitFor(
        [&] {
            for (QObject* child : m_screen->children()) {
                if (child->metaObject()->indexOfProperty("selectedFile") >= 0 &&
                    child->property("visible").toBool()) {
                    dialog = child;
                }
            }
            return dialog != nullptr;
        },
        5000);
    return opened ? dialog : nullptr;
}

void FilePickerTest::dialogOutcome_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("file chosen") << true;
    QTest::newRow("dialog cancelled") << false;
}

void FilePickerTest::dialogOutcome()
{
    QFETCH(bool, accept);
    QTemporaryDir dir;
    const QString path = dir.filePath("Zaehler.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QuickDialogFilePicker picker;
    // QCoro tasks start at once, so run() executes up to its first suspension while the dialog is
    // open and then returns. The test goes on with pick still empty until the coroutine resumes.
    std::optional<FilePick> pick;
    auto run = [&]() -> QCoro::Task<> {
        pick = co_await picker.pickFile(m_screen.get());
    };
    run();
    QObject* dialog = openDialog();
    QVERIFY(dialog);
    // Qt's own dialog (no native one here) takes the file from its popup, as a user's click
    // in its list would set it.
    QObject* popup = nullptr;
    for (QObject* object : m_window.findChildren<QObject*>()) {
        if (object->inherits("QQuickFileDialogImpl") && object->property("visible").toBool()) {
            popup = object;
        }
    }
    QVERIFY(popup);
    // The popup is pointed at the temporary directory before the file written there is selected.
    popup->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
    popup->setProperty("selectedFile", QUrl::fromLocalFile(path));
    // accept or reject is called by name through the meta-object system. The picker sees only the
    // dialog's outcome, so the test polls pick afterwards.
    QMetaObject::invokeMethod(popup, accept ? "accept" : "reject");
    // Spins the event loop until the resumed coroutine assigns pick, or QTRY_VERIFY's default
    // timeout expires.
    QTRY_VERIFY(pick.has_value());
    if (accept) {
        QCOMPARE(pick->status, FilePick::Picked);
        QCOMPARE(pick->files.size(), 1);
        QCOMPARE(pick->files.first().name, QString("Zaehler.csv"));
        QCOMPARE(pick->files.first().path, path);
    } else {
        QCOMPARE(pick->status, FilePick::Cancelled);
        QVERIFY(pick->files.isEmpty());
    }
}

void FilePickerTest::closingTheScreenEndsThePick()
{
    QuickDialogFilePicker picker;
    std::optional<FilePick> pick;
    auto run = [&]() -> QCoro::Task<> {
        pick = co_await picker.pickFile(m_screen.get());
    };
    run();
    QVERIFY(openDialog());
    // Deleting the screen while its dialog is open must still resume the coroutine, and the result
    // must be Cancelled rather than no result at all.
    m_screen.reset();
    QTRY_VERIFY(pick.has_value());
    QCOMPARE(pick->status, FilePick::Cancelled);
}

void FilePickerTest::screenWithoutEngineIsUnsupported()
{
    QuickDialogFilePicker picker;
    // A plain QObject has no QML engine or context, so no dialog appears. The result still arrives
    // through the coroutine and is polled for.
    QObject plain;
    std::optional<FilePick> pick;
    auto run = [&]() -> QCoro::Task<> {
        pick = co_await picker.pickFile(&plain);
    };
    run();
    QTRY_VERIFY(pick.has_value());
    QCOMPARE(pick->status, FilePick::Unsupported);
}

QTEST_MAIN(FilePickerTest)
#include "tst_file_picker.moc"
