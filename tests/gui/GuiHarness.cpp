/*
 * Drives the Zelvora app in GUI tests. launch fills a plugin registry with fakes for connectivity,
 * URL launching and file picking, adds a simulated box unless real Bluetooth is wanted, and adds a
 * camera or image-file scanner. It then starts the application against the test service, records
 * messenger messages and shows the root window. Test steps find items by objectName among visible
 * items, overlay included, act on them through QTest mouse and key events, and wait for items to
 * appear, disappear or settle. Higher steps such as logIn, openFlat, openMeter and saveValue chain
 * these and return false at the first step that fails.
 */
#include "GuiHarness.h"

#include "GeneratedPluginRegistrant.h"
#include "SimulatedBoxCentral.h"
#include "app/ApplicationHolders.h"
#include "app/ZelvoraApplication.h"
#include "core/service/FakeConnectivity.h"
#include "fakes/FakeFilePicker.h"
#include "fixtures/DemoAccounts.h"
#include "platform/PluginRegistry.h"
#include "platform/barcode/CameraBarcodeScanner.h"
#include "platform/barcode/ImageFileBarcodeScanner.h"
#include "service/ServiceSettings.h"
#include "views/zaehler/bloc/TapCubit.h"

#include <QAbstractItemModel>
#include <QRegularExpression>
#include <QTest>

#include <limits>
#include <unistd.h>

namespace {
// The image the scanner "takes": read when a scan starts, so a test may set it late.
QCoro::Task<QString> imagePathNow(QString path)
{
    co_return path;
}

// Depth-first search that returns the first item with the name. An invisible item hides its whole
// subtree, and a web view's subtree is never entered.
QQuickItem* findVisible(QQuickItem* root, const QString& name)
{
    if (!root || !root->isVisible()) {
        return nullptr;
    }
    if (root->objectName() == name) {
        return root;
    }
    // The web view's own items hold no name of ours, and QtWebEngine builds them without type
    // information, so that a sanitized build cannot check a call on them.
    if (root->inherits("QQuickWebEngineView")) {
        return nullptr;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findVisible(child, name)) {
            return found;
        }
    }
    return nullptr;
}
} // namespace

GuiHarness::GuiHarness(QStringList serviceArguments) : service(std::move(serviceArguments))
{
    // Chromium, inside QtWebEngine, refuses to start as root with its sandbox; tests run as
    // root in CI. The application itself never turns the sandbox off.
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
}

GuiHarness::~GuiHarness()
{
    close();
}

bool GuiHarness::launch()
{
    // A second launch first drops the earlier application and plugins, so each launch starts from
    // nothing.
    close();
    // A broken binding or a missing type in a screen fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/Zelvora/")));
    m_plugins = std::make_unique<PluginRegistry>();
    RegisterGeneratedPlugins(*m_plugins);
    auto connectivity = std::make_unique<FakeConnectivity>();
    // The fake takes connectedAtLaunch once. The raw pointer kept next stays valid while m_plugins
    // owns the fake.
    connectivity->connected = connectedAtLaunch;
    // The raw pointers are taken before each unique_ptr is moved into the registry, which then
    // owns the plugin.
    m_connectivity = connectivity.get();
    m_plugins->registerPlugin(Connectivity::pluginName, std::move(connectivity));
    auto launcher = std::make_unique<RecordingLauncher>();
    m_launcher = launcher.get();
    m_plugins->registerPlugin(UrlLauncher::pluginName, std::move(launcher));
    auto filePicker = std::make_unique<FakeFilePicker>();
    m_filePicker = filePicker.get();
    m_plugins->registerPlugin(FilePicker::pluginName, std::move(filePicker));
    // Cleared before the choice, so a launch with real Bluetooth keeps no pointer to an earlier
    // launch's simulated box.
    m_box = nullptr;
    if (!realBluetooth) {
        auto box = std::make_unique<SimulatedBoxCentral>();
        m_box = box.get();
        m_plugins->registerPlugin(BleCentral::pluginName, std::move(box));
    }
    if (cameraScanner) {
        m_plugins->registerPlugin(BarcodeScanner::pluginName,
                                  std::make_unique<CameraBarcodeScanner>());
    } else {
        // The image-file scanner gets a function rather than a path. qrImagePath is read each time
        // a scan starts, so a test may set it after launch.
        m_plugins->registerPlugin(BarcodeScanner::pluginName,
                                  std::make_unique<ImageFileBarcodeScanner>(
                                      [this] { return imagePathNow(qrImagePath); }));
    }

    ServiceSettings settings;
    settings.mainUrl = service.baseUrl().toString();
    // Without an explicit portal URL, the service's own base URL with the portal path appended is
    // used.
    settings.consumptionPortalUrl =
        consumptionPortalUrl.isEmpty()
            ? service.baseUrl().toString() + QStringLiteral("/portal/verbrauch/")
            : consumptionPortalUrl;
    // The application holds the registry by reference, which is why close resets m_app before
    // m_plugins.
    m_app = std::make_unique<ZelvoraApplication>(*m_plugins, settings);
    // A failed start leaves the application held until the next launch or close drops it.
    if (!m_app->start()) {
        return false;
    }
    // Messages from an earlier launch are dropped. The connection is made after start, so messages
    // sent during start are not recorded.
    messages.clear();
    QObject::connect(&m_app->messenger(), &Messenger::messageRequested,
                     [this](Messenger::Kind kind, const QString& text) {
                         messages.append({kind, text});
                     });
    m_window = m_app->showRoot();
    if (!m_window) {
        return false;
    }
    // An invalid windowSize leaves the size the application chose.
    if (windowSize.isValid()) {
        m_window->resize(windowSize);
    }
    m_window->show();
    // True only once the window is exposed within QTest's default wait.
    return QTest::qWaitForWindowExposed(m_window);
}

void GuiHarness::close()
{
    // The application goes before the registry whose plugins it uses.
    m_app.reset();
    m_plugins.reset();
    m_launcher = nullptr;
    m_connectivity = nullptr;
}

QQuickItem* GuiHarness::item(const QString& objectName) const
{
    // Before launch, or once the window is gone, no item is found.
    if (!m_window) {
        return nullptr;
    }
    // Popups and dialogs live in the overlay, which is a child of the content's parent.
    return findVisible(m_window->contentItem()->parentItem() ? m_window->contentItem()->parentItem()
                                                             : m_window->contentItem(),
                       objectName);
}

bool GuiHarness::waitForItem(const QString& objectName, int timeoutMs) const
{
    // qWaitFor keeps processing events until the item is visible or timeoutMs passes.
    return QTest::qWaitFor([&] { return item(objectName) != nullptr; }, timeoutMs);
}

bool GuiHarness::waitForGone(const QString& objectName, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return item(objectName) == nullptr; }, timeoutMs);
}

bool GuiHarness::click(const QString& objectName)
{
    if (!waitForItem(objectName)) {
        qWarning() << "No control" << objectName;
        return false;
    }
    // Pages slide in: wait until the control stands still where it will be tapped.
    QPointF centre(-1, -1);
    // Polls every 40 ms until the centre has stayed at the same scene point on three polls in a
    // row, or 3000 ms have passed. Centres 100, 120, 120, 120, 120 stop at the fifth poll. A
    // timeout still clicks at the last centre.
    for (int still = 0, waited = 0; still < 3 && waited < 3000; waited += 40) {
        QQuickItem* target = item(objectName);
        if (!target) {
            // The control vanished during the wait.
            return false;
        }
        const QPointF now = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        still = now == centre ? still + 1 : 0;
        centre = now;
        QTest::qWait(40);
    }
    // In a QQuickWindow, scene coordinates are window coordinates, so the settled centre is
    // clicked directly.
    QTest::mouseClick(m_window.data(), Qt::LeftButton, {}, centre.toPoint());
    return true;
}

bool GuiHarness::type(const QString& objectName, const QString& text, bool pressEnter)
{
    if (!waitForItem(objectName)) {
        qWarning() << "No field" << objectName;
        return false;
    }
    QQuickItem* field = item(objectName);
    field->forceActiveFocus();
    // Each character goes out as a key event carrying only its text, so characters without a Qt
    // key code still reach the focused field.
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, m_window.data(), Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    }
    if (pressEnter) {
        QTest::keyClick(m_window.data(), Qt::Key_Return);
    }
    return true;
}

bool GuiHarness::saveValue(const QString& value)
{
    return type(QStringLiteral("valueField"), value) && click(QStringLiteral("saveButton")) &&
           answerSaveQuestions();
}

bool GuiHarness::answerSaveQuestions()
{
    // The question opens within the press; each confirmation shows the next one, or empties
    // the text while the dialog closes.
    const auto question = [this] {
        const QQuickItem* shown = item(QStringLiteral("saveQuestionText"));
        return shown ? shown->property("text").toString() : QString();
    };
    // Confirms at most three questions. Each round waits until the shown text changes, so the next
    // click does not hit the same question again.
    for (int asked = 0; asked < 3 && !question().isEmpty(); ++asked) {
        const QString text = question();
        if (!click(QStringLiteral("saveQuestionConfirm")) ||
            !QTest::qWaitFor([&] { return question() != text; })) {
            return false;
        }
    }
    // Succeeds once no question is shown. If a fourth question were still showing, this wait would
    // time out and return false.
    return waitForGone(QStringLiteral("saveQuestionText"));
}

bool GuiHarness::logIn(const char* login, const char* password)
{
    if (!type(QStringLiteral("usernameField"), QString::fromUtf8(login), true)) {
        return false;
    }
    // An empty password skips the password field: the user name alone must lead to the start
    // screen.
    if (QString::fromUtf8(password).isEmpty()) {
        return QTest::qWaitFor([this] { return onStartScreen(); }, 10000);
    }
    if (!type(QStringLiteral("passwordField"), QString::fromUtf8(password), true)) {
        return false;
    }
    return QTest::qWaitFor([this] { return onStartScreen(); }, 10000);
}

bool GuiHarness::pullDown(const QString& objectName)
{
    if (!waitForItem(objectName)) {
        qWarning() << "No list" << objectName;
        return false;
    }
    QQuickItem* list = item(objectName);
    // Presses 10 px below the list's top, then drags 240 px down in twenty 12 px moves, 10 ms
    // apart, so the list sees a pull rather than a jump.
    const QPoint start = list->mapToScene(QPointF(list->width() / 2, 10)).toPoint();
    QTest::mousePress(m_window.data(), Qt::LeftButton, {}, start);
    for (int step = 1; step <= 20; ++step) {
        QTest::mouseMove(m_window.data(), start + QPoint(0, step * 12), 10);
    }
    QTest::mouseRelease(m_window.data(), Qt::LeftButton, {}, start + QPoint(0, 240), 10);
    return true;
}

QStringList GuiHarness::column(const QString& listName, const char* role) const
{
    QStringList values;
    const QQuickItem* list = item(listName);
    auto* model = list
                      ? qobject_cast<QAbstractItemModel*>(list->property("model").value<QObject*>())
                      : nullptr;
    if (!model) {
        return values;
    }
    // A role name the model lacks gives role id -1, which is still asked for on every row.
    const int roleId = model->roleNames().key(role, -1);
    for (int row = 0; row < model->rowCount(); ++row) {
        values << model->data(model->index(row, 0), roleId).toString();
    }
    return values;
}

bool GuiHarness::swipeLeft(const QString& rowName, qreal fraction)
{
    if (!waitForItem(rowName)) {
        return false;
    }
    const QQuickItem* row = item(rowName);
    // Clear of the scroll bar at the right edge.
    const QPointF start = row->mapToScene(QPointF(row->width() * 0.9, row->height() / 2));
    // With fraction 0.5 on a 400 px row, the drag runs from x 360 to x 160 in twenty equal steps.
    const QPointF end = start - QPointF(row->width() * fraction, 0);
    QTest::mousePress(m_window.data(), Qt::LeftButton, {}, start.toPoint());
    for (int step = 1; step <= 20; ++step) {
        QTest::mouseMove(m_window.data(), (start + (end - start) * step / 20.0).toPoint(), 10);
    }
    QTest::mouseRelease(m_window.data(), Qt::LeftButton, {}, end.toPoint(), 10);
    return true;
}

bool GuiHarness::openFlat(const QString& lsNr, const QString& flatIdent)
{
    // Each step waits for the screen the previous tap opens, and && stops at the first failure.
    return click(QStringLiteral("barItem_Ablesen")) &&
           waitForItem(QStringLiteral("liegenschaftenScreen")) && click("lsRow_" + lsNr) &&
           waitForItem(QStringLiteral("wohnungenScreen")) && click("wohnungRow_" + flatIdent) &&
           waitForItem(QStringLiteral("zaehlerScreen"));
}

bool GuiHarness::openMeter(const QString& ident)
{
    return click("zaehlerCard_" + ident) && waitForItem(QStringLiteral("wertScreen")) &&
           QTest::qWaitFor([this] { return readingsLoaded() && readingPagesSettled(); }, 10000);
}

bool GuiHarness::openDemoMeter()
{
    return logIn(DemoAccounts::reader.login, DemoAccounts::reader.password) &&
           waitForItem(QStringLiteral("homeScreen")) &&
           openFlat(QStringLiteral("1001"), QString::fromLatin1(DemoAccounts::flatOf1001)) &&
           openMeter(QString::fromLatin1(DemoAccounts::meterOf1001));
}

bool GuiHarness::useReadingDate(const QString& date)
{
    // The date goes straight into the tap cubit, not through a picker. Success means the date
    // field shows exactly that string.
    m_app->holders().tap().sendData(date);
    return QTest::qWaitFor([&] {
        const QQuickItem* shown = item(QStringLiteral("dateFieldText"));
        return shown && shown->property("text").toString() == date;
    });
}

double GuiHarness::serviceValue(const QString& ident, const QString& date)
{
    // The first reading whose date equals the given text gives the value. No such reading, or one
    // without a value, gives NaN, which compares unequal to every number.
    for (const auto& reading : service.readings(ident)) {
        if (reading.value("date", "") == date.toStdString()) {
            return reading.value("value", std::numeric_limits<double>::quiet_NaN());
        }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

bool GuiHarness::readingPagesSettled() const
{
    const QQuickItem* stack = item(QStringLiteral("ablesenPageStack"));
    // With no page stack shown, the pages do not count as settled.
    return stack && !stack->property("busy").toBool();
}

bool GuiHarness::back(const QString& screenLeft)
{
    // Succeeds only if the screen left disappears and the page stack then stops being busy within
    // 10 s.
    return click(QStringLiteral("backButton")) && waitForGone(screenLeft) &&
           QTest::qWaitFor([this] { return readingPagesSettled(); }, 10000);
}
