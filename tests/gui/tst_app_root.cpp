/*
 * Drives the whole application through GuiHarness against the running service to check its root:
 * snack bars queued by the Messenger, the attention bar's OK button, the return to the login
 * screen once the service drops the session, and the title bar that only Windows shows. Before
 * each test, init clears the default QSettings and builds a new harness, so each test launches,
 * and where it needs to, logs in by itself.
 */
#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "app/ZelvoraApplication.h"
#include "fixtures/DemoAccounts.h"
#include "platform/Platform.h"
#include "service/Repository.h"
#include "widgets/messages/Messenger.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QTest>

class AppRootTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void desktopSnackBarsFollowOneAnother();
    void attentionBarHidesOnOk();
    void expiredSessionReturnsToLogin();
    void startWithExpiredSessionWhileAccountLoads();
    void titleBarOnlyOnWindows();

private:
    // Empty when no snackBarText item exists, so a comparison fails instead of dereferencing null
    // once the bar has gone.
    QString shownSnackText() const
    {
        QQuickItem* text = m_gui->item("snackBarText");
        return text ? text->property("text").toString() : QString();
    }
    std::unique_ptr<GuiHarness> m_gui;
};

void AppRootTest::init()
{
    QSettings().clear();
    m_gui = std::make_unique<GuiHarness>();
    // A service that did not start fails each test with its own error text rather than with later
    // timeouts.
    QVERIFY2(m_gui->service.isRunning(), qPrintable(m_gui->service.errorString()));
}

void AppRootTest::desktopSnackBarsFollowOneAnother()
{
    if (Platform::flags().isMobile) {
        QSKIP("desktop only");
    }
    QVERIFY(m_gui->launch());
    Messenger& messenger = m_gui->app().messenger();
    messenger.showErrorToast(QStringLiteral("eins"));
    messenger.showErrorToast(QStringLiteral("<b>zwei</b>"));
    messenger.showErrorToast(QStringLiteral("drei"));
    QVERIFY(m_gui->waitForItem("snackBar"));
    QCOMPARE(shownSnackText(), QStringLiteral("eins"));
    // After two seconds "eins" is still shown: a later toast waits its turn and does not replace
    // the one on screen.
    QTest::qWait(2000);
    QCOMPARE(shownSnackText(), QStringLiteral("eins"));
    QTRY_COMPARE_WITH_TIMEOUT(shownSnackText(), QStringLiteral("<b>zwei</b>"), 5000);
    // The markup of "<b>zwei</b>" is shown as literal text, not rendered.
    QCOMPARE(m_gui->item("snackBarText")->property("textFormat").toInt(), int(Qt::PlainText));
    QTRY_COMPARE_WITH_TIMEOUT(shownSnackText(), QStringLiteral("drei"), 5000);
    QVERIFY(m_gui->waitForGone("snackBar", 5000));
}

void AppRootTest::attentionBarHidesOnOk()
{
    QVERIFY(m_gui->launch());
    m_gui->app().messenger().showAttention(QStringLiteral("Zähler scannen abgebrochen."));
    QVERIFY(m_gui->waitForItem("snackBarOk"));
    QCOMPARE(shownSnackText(), QStringLiteral("Zähler scannen abgebrochen."));
    QVERIFY(m_gui->click("snackBarOk"));
    // Checked right after the click with no wait, so the bar must be gone at once.
    QVERIFY(!m_gui->item("snackBar"));
}

void AppRootTest::expiredSessionReturnsToLogin()
{
    QVERIFY(m_gui->launch());
    QVERIFY(m_gui->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    QVERIFY(m_gui->waitForItem("greeting"));
    // A count above zero means the reader's session really was ended on the service side.
    QVERIFY(m_gui->service.expireSessions() > 0);
    // The next request of the client learns that the session is gone.
    QCoro::waitFor(m_gui->app().makeRepository()->session().checkSession());
    QVERIFY(m_gui->waitForItem("loginScreen"));
    // The start screen is removed as well, not merely covered by the login screen.
    QVERIFY(!m_gui->item("startScreen"));
}

void AppRootTest::startWithExpiredSessionWhileAccountLoads()
{
    QVERIFY(m_gui->launch());
    QVERIFY(m_gui->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    QVERIFY(m_gui->waitForItem("greeting"));
    // Closing keeps the stored session, so the next launch opens the shell without logging in.
    m_gui->close();
    QVERIFY(m_gui->service.expireSessions() > 0);
    ServiceFault slowAccount;
    slowAccount.path = QStringLiteral("/Login/Objekt");
    slowAccount.kind = ServiceFault::Kind::Delay;
    slowAccount.delayMs = 4000;
    // Holds the account request to /Login/Objekt back by 4000 ms, long enough for the session
    // check to answer first.
    QVERIFY(m_gui->service.setFault(slowAccount));

    // The stored session opens the shell; its account request is then held up while the
    // session check finds the session gone and closes the shell.
    QVERIFY(m_gui->launch());
    QVERIFY(m_gui->onStartScreen());
    // Shared, so the list stays alive for the lambda, whose connection lasts as long as the window
    // and not just this scope.
    const auto answered = std::make_shared<QStringList>();
    QObject::connect(m_gui->app().repositoryContext().network, &QNetworkAccessManager::finished,
                     m_gui->window(),
                     [answered](QNetworkReply* reply) { answered->append(reply->url().path()); });
    QVERIFY(m_gui->waitForItem("loginScreen", 20000));
    // The login screen came before the delayed account answer.
    QVERIFY(!answered->contains(QStringLiteral("/Login/Objekt")));

    // The late answer finds its screen gone and changes nothing.
    QVERIFY(QTest::qWaitFor([&] { return answered->contains(QStringLiteral("/Login/Objekt")); },
                            20000));
    QVERIFY(m_gui->onLoginScreen());
    QVERIFY(!m_gui->onStartScreen());
}

void AppRootTest::titleBarOnlyOnWindows()
{
    QVERIFY(m_gui->launch());
    QTest::qWait(100);
    QCOMPARE(m_gui->item("titleBar") != nullptr, Platform::flags().isWindows);
    if (Platform::flags().isWindows) {
        QVERIFY(m_gui->item("closeButton"));
        // On Windows the window also keeps a minimum size of 600 by 800.
        QCOMPARE(m_gui->window()->minimumSize(), QSize(600, 800));
    }
}

ZELVORA_GUI_TEST_MAIN(AppRootTest)

#include "tst_app_root.moc"
