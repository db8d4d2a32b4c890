#pragma once

#include "fixtures/RecordingLauncher.h"
#include "fixtures/ReferenceService.h"
#include "platform/UrlLauncher.h"
#include "widgets/messages/Messenger.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

class FakeConnectivity;
class FakeFilePicker;
class SimulatedBoxCentral;
class PluginRegistry;
class ZelvoraApplication;

// The whole application on its root screen, pointed at a fresh reference service, with
// fakes for the browser, the network state and the QR camera. Tests drive it as a user would:
// by the objectNames of the controls. A program that opens the consumption view calls
// prepareWebView() before it makes its QApplication.
class GuiHarness
{
public:
    explicit GuiHarness(QStringList serviceArguments = {});
    ~GuiHarness();

    ReferenceService service;

    // Starts the application (again, after close(): a restart with the same stored data).
    bool launch();
    void close();

    ZelvoraApplication& app() { return *m_app; }
    QQuickWindow* window() const { return m_window; }
    RecordingLauncher& launcher() { return *m_launcher; }
    FakeConnectivity& connectivity() { return *m_connectivity; }
    // The file picker of the upload; set its `next` before the picker opens.
    FakeFilePicker& filePicker() { return *m_filePicker; }
    // The Bluetooth LE central: the simulated box, never the machine's own adapter.
    SimulatedBoxCentral& box() { return *m_box; }
    // Set before launch(): the central the program itself registers (the machine's adapter)
    // in place of the simulated box, which box() then does not offer.
    bool realBluetooth = false;
    // What the QR scanner "sees" next: an image file, "" for a cancelled scan.
    QString qrImagePath;
    // Set before launch(): the camera scanner in place of the picture scanner.
    bool cameraScanner = false;
    // Set before launch(): the window's size, a phone's say; otherwise the application's own.
    QSize windowSize;
    // Set before launch(): whether the device has a network when the application starts (a
    // restored session sends the queue at once when it has).
    bool connectedAtLaunch = true;
    // Set before launch(): the consumption portal's address; empty: the service's stand-in page.
    QString consumptionPortalUrl;
    // Every notice the application gave since launch, as (kind, text).
    QList<QPair<Messenger::Kind, QString>> messages;

    // The first visible item of that name, nullptr when there is none.
    QQuickItem* item(const QString& objectName) const;
    bool waitForItem(const QString& objectName, int timeoutMs = 10000) const;
    bool waitForGone(const QString& objectName, int timeoutMs = 10000) const;
    bool click(const QString& objectName);
    // Drags the list down past its top, as a user asks for a refresh.
    bool pullDown(const QString& objectName);
    // Focuses the field and types the text key by key; Enter when asked.
    bool type(const QString& objectName, const QString& text, bool pressEnter = false);
    // The reader types a value on the reading screen, saves it and confirms every question
    // about it (a lower value, an unusual consumption, a date that has a value).
    bool saveValue(const QString& value);
    bool answerSaveQuestions();
    // Logs in through the screen with the two steps a user takes.
    bool logIn(const char* login, const char* password);
    bool onLoginScreen() const { return item(QStringLiteral("loginScreen")) != nullptr; }
    bool onStartScreen() const { return item(QStringLiteral("startScreen")) != nullptr; }

    // The texts of one role of a list view's rows, in order.
    QStringList column(const QString& listName, const char* role) const;
    // Drags the row to the left by that fraction of its width, as a finger does.
    bool swipeLeft(const QString& rowName, qreal fraction);

    // The reader's road: from the home screen through the property and flat lists to the
    // meter cards, and on to a meter's reading screen with its readings loaded.
    bool openFlat(const QString& lsNr, const QString& flatIdent);
    bool openMeter(const QString& ident);
    // The reader logs in and opens the demo meter of property 1001, its readings loaded.
    bool openDemoMeter();
    // The reading screen's date, set as a choice in the date field would.
    bool useReadingDate(const QString& date);
    // The value the service holds for the meter on that date; NaN when it has none.
    double serviceValue(const QString& ident, const QString& date);
    bool readingsLoaded() const { return item(QStringLiteral("readingList")) != nullptr; }
    // The reading tab's pages have stopped sliding.
    bool readingPagesSettled() const;
    // The back button, until the screen left is gone and the pages stand still.
    bool back(const QString& screenLeft);

private:
    std::unique_ptr<PluginRegistry> m_plugins;
    std::unique_ptr<ZelvoraApplication> m_app;
    QPointer<QQuickWindow> m_window;
    RecordingLauncher* m_launcher = nullptr;
    FakeConnectivity* m_connectivity = nullptr;
    FakeFilePicker* m_filePicker = nullptr;
    SimulatedBoxCentral* m_box = nullptr;
};
