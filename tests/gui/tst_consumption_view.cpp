// The tenant's consumption view in the real web view (QtWebEngine), on an X display: the
// ctest entry runs it under Xvfb, since the offscreen platform cannot draw QtWebEngine.
#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "app/ZelvoraApplication.h"
#include "fixtures/DemoAccounts.h"
#include "service/ServiceSettings.h"
#include "views/consumption/bloc/ConsumptionPortal.h"

#include <QApplication>
#include <QJSEngine>
#include <QSettings>
#include <QTcpServer>
#include <QTest>

namespace {
constexpr int pageTimeoutMs = 30000;
// WebView.LoadStatus
const QString loadSucceeded = QStringLiteral("2");
const QString loadFailed = QStringLiteral("3");

// Collects what scripts hand over, in order.
class JsRecorder : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void take(const QVariant& value) { values.append(value.toString()); }
    QStringList values;
};

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}
} // namespace

class ConsumptionViewTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void portalPageOfTheTenant();
    void mediaWaitsForTheUser();
    void unreachablePortalKeepsTheCircle();
    void otherOriginGoesToTheBrowser_data();
    void otherOriginGoesToTheBrowser();
    void plainHttpOutsideThisDeviceIsRefused();

private:
    // Logs the tenant in and opens his Verbrauch tab.
    QQuickItem* openConsumptionView();
    // Reloads the page and records the status of each of its loads in m_loads. (The first load
    // may be over before the test sees the view; the request a load reports is gone once the
    // signal returns, so a script reads its status while it is emitted.)
    void reloadRecorded(QQuickItem* webView);
    QString runScript(QQuickItem* webView, const QString& script);

    std::unique_ptr<GuiHarness> m_gui;
    std::unique_ptr<JsRecorder> m_loads;
};

void ConsumptionViewTest::init()
{
    QSettings().clear();
    m_gui = std::make_unique<GuiHarness>();
    QVERIFY2(m_gui->service.isRunning(), qPrintable(m_gui->service.errorString()));
    m_loads = std::make_unique<JsRecorder>();
    QJSEngine::setObjectOwnership(m_loads.get(), QJSEngine::CppOwnership);
}

void ConsumptionViewTest::cleanup()
{
    m_gui.reset();
    m_loads.reset();
}

QQuickItem* ConsumptionViewTest::openConsumptionView()
{
    if (!m_gui->launch() ||
        !m_gui->logIn(DemoAccounts::tenant.login, DemoAccounts::tenant.password) ||
        !m_gui->click(QStringLiteral("barItem_Verbrauch")) ||
        !m_gui->waitForItem(QStringLiteral("portalWebView"))) {
        return nullptr;
    }
    return m_gui->item(QStringLiteral("portalWebView"));
}

void ConsumptionViewTest::reloadRecorded(QQuickItem* webView)
{
    QJSEngine* engine = qjsEngine(webView);
    engine
        ->evaluate(QStringLiteral("(function(view, recorder) {"
                                  "  view.loadingChanged.connect(function(request) {"
                                  "    recorder.take(request.status); });"
                                  "})"))
        .call({engine->newQObject(webView), engine->newQObject(m_loads.get())});
    QMetaObject::invokeMethod(webView, "reload");
}

QString ConsumptionViewTest::runScript(QQuickItem* webView, const QString& script)
{
    JsRecorder receiver;
    QJSEngine::setObjectOwnership(&receiver, QJSEngine::CppOwnership);
    QJSEngine* engine = qjsEngine(webView);
    const QJSValue callback =
        engine
            ->evaluate(QStringLiteral(
                "(function(receiver) { return function(value) { receiver.take(value); }; })"))
            .call({engine->newQObject(&receiver)});
    QMetaObject::invokeMethod(webView, "runJavaScript", Q_ARG(QString, script),
                              Q_ARG(QJSValue, callback));
    if (!QTest::qWaitFor([&] { return !receiver.values.isEmpty(); }, pageTimeoutMs)) {
        return QStringLiteral("(no answer)");
    }
    return receiver.values.first();
}

void ConsumptionViewTest::portalPageOfTheTenant()
{
    QQuickItem* webView = openConsumptionView();
    QVERIFY(webView);
    const QUrl expected(m_gui->service.baseUrl().toString() + "/portal/verbrauch/mieter");
    QTRY_COMPARE_WITH_TIMEOUT(webView->property("url").toUrl(), expected, pageTimeoutMs);
    // Only a page that loaded ends the circle.
    QVERIFY(m_gui->waitForGone(QStringLiteral("portalLoadingCircle"), pageTimeoutMs));
    QCOMPARE(webView->property("title").toString(), QString("Verbräuche von mieter"));
    // Scripts run in the page.
    QCOMPARE(runScript(webView, "document.getElementById('login').textContent"), QString("mieter"));
    QCOMPARE(runScript(webView, "document.querySelectorAll('td.zahl').length > 0"),
             QString("true"));

    // A later load shows no circle again.
    reloadRecorded(webView);
    QTRY_VERIFY_WITH_TIMEOUT(m_loads->values.contains(loadSucceeded), pageTimeoutMs);
    QVERIFY(!m_gui->item(QStringLiteral("portalLoadingCircle")));
}

// Media on the page play only after a user's gesture; a script alone is refused.
void ConsumptionViewTest::mediaWaitsForTheUser()
{
    QQuickItem* webView = openConsumptionView();
    QVERIFY(webView);
    QVERIFY(m_gui->waitForGone(QStringLiteral("portalLoadingCircle"), pageTimeoutMs));
    runScript(webView, "document.createElement('audio').play().then("
                       "() => { document.title = 'played'; },"
                       "error => { document.title = error.name; }); 0");
    QTRY_COMPARE_WITH_TIMEOUT(webView->property("title").toString(), QString("NotAllowedError"),
                              pageTimeoutMs);
}

void ConsumptionViewTest::unreachablePortalKeepsTheCircle()
{
    const QString portal =
        QStringLiteral("http://127.0.0.1:%1/portal/verbrauch/").arg(closedPort());
    m_gui->consumptionPortalUrl = portal;
    QQuickItem* webView = openConsumptionView();
    QVERIFY(webView);
    QTRY_COMPARE_WITH_TIMEOUT(webView->property("url").toUrl(), QUrl(portal + "mieter"),
                              pageTimeoutMs);
    reloadRecorded(webView);
    QTRY_VERIFY_WITH_TIMEOUT(m_loads->values.contains(loadFailed), pageTimeoutMs);
    QVERIFY(!m_loads->values.contains(loadSucceeded));
    QVERIFY(m_gui->item(QStringLiteral("portalLoadingCircle")));
}

void ConsumptionViewTest::otherOriginGoesToTheBrowser_data()
{
    QTest::addColumn<QString>("target"); // %1: the portal's port, %2: a closed one
    QTest::addColumn<bool>("stays");

    // The view is left by a script; a link the tenant taps starts the same navigation.
    QTest::newRow("other host") << "http://localhost:%1/portal/verbrauch/ableser" << false;
    QTest::newRow("other port") << "http://127.0.0.1:%2/portal/verbrauch/mieter" << false;
    QTest::newRow("same origin") << "http://127.0.0.1:%1/portal/verbrauch/ableser" << true;
}

void ConsumptionViewTest::otherOriginGoesToTheBrowser()
{
    QFETCH(QString, target);
    QFETCH(bool, stays);
    QQuickItem* webView = openConsumptionView();
    QVERIFY(webView);
    QVERIFY(m_gui->waitForGone(QStringLiteral("portalLoadingCircle"), pageTimeoutMs));
    const QUrl portalPage = webView->property("url").toUrl();
    const QUrl address(QString(target)
                           .replace("%1", QString::number(m_gui->service.port()))
                           .replace("%2", QString::number(closedPort())));
    m_gui->launcher().launched.clear();

    runScript(webView, QStringLiteral("location.href = '%1'; 0").arg(address.toString()));
    if (stays) {
        QTRY_COMPARE_WITH_TIMEOUT(webView->property("url").toUrl(), address, pageTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(webView->property("title").toString(),
                                  QString("Verbräuche von ableser"), pageTimeoutMs);
        QVERIFY(m_gui->launcher().launched.isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_gui->launcher().launched, QList<QUrl>{address}, pageTimeoutMs);
    // The page of the portal stays, or the view returns to it.
    QTRY_COMPARE_WITH_TIMEOUT(webView->property("url").toUrl(), portalPage, pageTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(webView->property("title").toString(),
                              QString("Verbräuche von mieter"), pageTimeoutMs);
    QCOMPARE(m_gui->launcher().launched, QList<QUrl>{address});
}

void ConsumptionViewTest::plainHttpOutsideThisDeviceIsRefused()
{
    m_gui->consumptionPortalUrl = QStringLiteral("http://portal.example/verbrauch/");
    QVERIFY(m_gui->launch());
    QVERIFY(m_gui->logIn(DemoAccounts::tenant.login, DemoAccounts::tenant.password));
    QVERIFY(m_gui->click(QStringLiteral("barItem_Verbrauch")));
    QVERIFY(m_gui->waitForItem(QStringLiteral("portalRefusal")));
    QVERIFY(m_gui->item(QStringLiteral("portalRefusal"))
                ->property("text")
                .toString()
                .startsWith("Das Verbrauchsportal wird nur über eine sichere Verbindung (https)"));
    QVERIFY(!m_gui->item(QStringLiteral("portalWebView")));
    QVERIFY(!m_gui->item(QStringLiteral("portalLoadingCircle")));
}

ZELVORA_GUI_TEST_MAIN(ConsumptionViewTest)

#include "tst_consumption_view.moc"
