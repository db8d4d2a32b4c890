/*
 * Drives the login screen through the GUI harness against a reference service, checking what the
 * reader sees, which messages arrive and how many session requests reach the service. Each test
 * starts from cleared settings and a freshly launched app, with the service's request log emptied
 * after launch. Faults set on the session path stand in for delays, dropped connections, refusals
 * and non-JSON pages. A secret-service session started once for the whole case backs the
 * credential store that keeps passwords. QR login reads an image written into a temporary
 * directory; its path is set on the harness before the screen's QR action is invoked.
 */
#include "GuiHarness.h"
#include "GuiTestMain.h"
#include "SecretServiceSession.h"
#include "app/ZelvoraApplication.h"
#include "fixtures/DemoAccounts.h"
#include "platform/PluginRegistry.h"
#include "platform/credentials/CredentialStore.h"
#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"

#include <QApplication>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

// Registers ServiceFault with the meta-type system so it can be a data column in
// loginWithoutUsableAnswerSaysWhy_data and be fetched with QFETCH.
Q_DECLARE_METATYPE(ServiceFault)

namespace {
using Kind = Messenger::Kind;

// Counts recorded requests to the session endpoint; each comparison is a bool, so a match adds 1
// and any other path adds 0.
int loginRequests(ReferenceService& service)
{
    int count = 0;
    for (const auto& request : service.requests()) {
        count += request["path"].get<std::string>() == "/Session/RequestSession";
    }
    return count;
}

QString qrImage(const QTemporaryDir& dir, const QString& text)
{
    // Encodes the text as a QR code in a 200 by 200 bit matrix with a margin of 4, widening the
    // string because the writer takes a wide string.
    const auto matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                            .setMargin(4)
                            .encode(text.toStdWString(), 200, 200);
    // Each set bit becomes a black pixel and each clear bit a white one, so dark modules lie on a
    // light ground, as a scanner expects.
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    // The file name comes from the text's hash, so each data row's code gets its own file in the
    // shared directory and the same text reuses one file.
    const QString path = dir.filePath(QString::number(qHash(text)) + QStringLiteral(".png"));
    image.save(path);
    return path;
}
} // namespace

class LoginScreenTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once for the case, before any test function; init runs before each one.
    void initTestCase();
    void init();
    void shortNameIsRefusedWithoutRequest();
    void pinLogsInWithoutPasswordStep();
    void keyboardReachesAndUsesLoginButton();
    void rejectedNameAsksForPasswordWithFocus();
    void wrongPasswordReturnsToFirstStep();
    void doubleTapWhileLoginIsDelayedSendsOneLogin_data();
    void doubleTapWhileLoginIsDelayedSendsOneLogin();
    void loginWithoutUsableAnswerSaysWhy_data();
    void loginWithoutUsableAnswerSaysWhy();
    void passwordIsKeptOnlyWhenAsked();
    void rememberedCredentialsAreRestoredAfterRestart_data();
    void rememberedCredentialsAreRestoredAfterRestart();
    void versionCheck_data();
    void versionCheck();
    void qrLogin_data();
    void qrLogin();

private:
    // Lives for the whole case so that every test's credential reads and writes reach the same
    // secret service.
    SecretServiceSession m_secrets;
    std::unique_ptr<GuiHarness> m_gui;
    // Kept for the whole case, so the QR images stay on disk until the test object is destroyed.
    QTemporaryDir m_images;
};

void LoginScreenTest::initTestCase()
{
    // If the secret service cannot start, initTestCase fails, and Qt Test then runs none of the
    // test functions.
    QVERIFY2(m_secrets.start(), qPrintable(m_secrets.errorString()));
}

void LoginScreenTest::init()
{
    // Clearing settings keeps a login name or remember flag left by an earlier test off this
    // test's screen.
    QSettings().clear();
    m_gui = std::make_unique<GuiHarness>();
    QVERIFY2(m_gui->service.isRunning(), qPrintable(m_gui->service.errorString()));
    QVERIFY(m_gui->launch());
    QVERIFY(m_gui->waitForItem("usernameField"));
    // Emptying the log after launch means loginRequests counts only what the test itself triggers.
    QVERIFY(m_gui->service.clearRequests());
}

void LoginScreenTest::shortNameIsRefusedWithoutRequest()
{
    // Four characters are refused on the device: one error, no session request, and the password
    // step never appears.
    QVERIFY(m_gui->type("usernameField", "abcd"));
    QVERIFY(m_gui->click("loginButton"));
    QTRY_COMPARE(m_gui->messages.size(), 1);
    QCOMPARE(m_gui->messages.first(),
             qMakePair(Kind::Error, QStringLiteral("Nutzernamen eingeben")));
    QCOMPARE(loginRequests(m_gui->service), 0);
    QVERIFY(!m_gui->item("passwordField"));
}

void LoginScreenTest::pinLogsInWithoutPasswordStep()
{
    // Sampled on every poll, because the password field could appear and vanish again before the
    // start screen shows.
    bool passwordFieldSeen = false;
    QVERIFY(m_gui->type("usernameField", DemoAccounts::pin.login, true));
    QVERIFY(QTest::qWaitFor([&] {
        passwordFieldSeen = passwordFieldSeen || m_gui->item("passwordField");
        return m_gui->onStartScreen();
    }));
    QVERIFY(!passwordFieldSeen);
    QVERIFY(m_gui->messages.isEmpty());
}

void LoginScreenTest::keyboardReachesAndUsesLoginButton()
{
    QVERIFY(m_gui->type("usernameField", "abcd"));
    QQuickItem* button = m_gui->item("loginButton");
    // Stops after ten Tab presses, so the test fails instead of looping if focus never reaches the
    // button.
    for (int presses = 0; presses < 10 && !button->hasActiveFocus(); ++presses) {
        QTest::keyClick(m_gui->window(), Qt::Key_Tab);
    }
    QVERIFY(button->hasActiveFocus());
    // Return on the focused button leads to the same short-name error as a tap.
    QTest::keyClick(m_gui->window(), Qt::Key_Return);
    QTRY_COMPARE(m_gui->messages.size(), 1);
    QCOMPARE(m_gui->messages.first().second, QStringLiteral("Nutzernamen eingeben"));
}

void LoginScreenTest::rejectedNameAsksForPasswordWithFocus()
{
    // The reader's name alone costs exactly one session request; the answer leads to the password
    // step with focus already in the field and no message.
    QVERIFY(m_gui->type("usernameField", DemoAccounts::reader.login, true));
    QVERIFY(m_gui->waitForItem("passwordField"));
    QTRY_VERIFY(m_gui->item("passwordField")->hasActiveFocus());
    QVERIFY(m_gui->messages.isEmpty());
    QCOMPARE(loginRequests(m_gui->service), 1);
}

void LoginScreenTest::wrongPasswordReturnsToFirstStep()
{
    QVERIFY(m_gui->type("usernameField", DemoAccounts::reader.login, true));
    // A refused password brings one error, removes the password field and empties the name field.
    QVERIFY(m_gui->type("passwordField", "Falsch2024!", true));
    QTRY_COMPARE(m_gui->messages.size(), 1);
    QCOMPARE(m_gui->messages.first(),
             qMakePair(Kind::Error,
                       QStringLiteral("Login Fehlgeschlagen! Nutzername oder Passwort falsch.")));
    QVERIFY(m_gui->waitForGone("passwordField"));
    QCOMPARE(m_gui->item("usernameField")->property("text").toString(), QString());
    QVERIFY(m_gui->onLoginScreen());
}

void LoginScreenTest::doubleTapWhileLoginIsDelayedSendsOneLogin_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("endsOn");  // the control that shows where the login ended
    QTest::addColumn<bool>("enterFirst"); // Enter in the last field, then the button
    // Rows cover the pin account, a name that leads to the password step, a correct and a wrong
    // password, and Enter in the password field followed by a tap.
    QTest::newRow("pin") << QString(DemoAccounts::pin.login) << QString() << "startScreen" << false;
    QTest::newRow("name, asked for the password")
        << QString(DemoAccounts::reader.login) << QString() << "passwordField" << false;
    QTest::newRow("name and password")
        << QString(DemoAccounts::reader.login) << QString(DemoAccounts::reader.password)
        << "startScreen" << false;
    QTest::newRow("Enter in the password field, then the button")
        << QString(DemoAccounts::reader.login) << QString(DemoAccounts::reader.password)
        << "startScreen" << true;
    QTest::newRow("name and wrong password") << QString(DemoAccounts::reader.login)
                                             << QString("Falsch2024!") << "usernameField" << false;
}

void LoginScreenTest::doubleTapWhileLoginIsDelayedSendsOneLogin()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, endsOn);
    QFETCH(bool, enterFirst);
    // With a password, the name is submitted first so the password field exists to type into;
    // without one, the name is only typed and the delayed tap submits it.
    if (!password.isEmpty()) {
        QVERIFY(m_gui->type("usernameField", login, true));
        QVERIFY(m_gui->type("passwordField", password));
    } else {
        QVERIFY(m_gui->type("usernameField", login));
    }
    // Drops the request sent when the name was submitted, so the final count covers only the
    // doubled login.
    QVERIFY(m_gui->service.clearRequests());
    ServiceFault slowLogin;
    slowLogin.path = QStringLiteral("/Session/RequestSession");
    slowLogin.kind = ServiceFault::Kind::Delay;
    // Four seconds keeps the first login pending while the second tap lands; the later 20-second
    // waits leave room for that delay.
    slowLogin.delayMs = 4000;
    QVERIFY(m_gui->service.setFault(slowLogin));

    if (enterFirst) {
        QTest::keyClick(m_gui->window(), Qt::Key_Return);
    } else {
        QVERIFY(m_gui->click("loginButton"));
    }
    QVERIFY(m_gui->waitForItem("loginBusy"));
    // The second tap comes while loginBusy is still shown, so it must not start another request.
    QVERIFY(m_gui->click("loginButton"));
    // The second tap came while the first login was still on its way.
    QVERIFY(m_gui->item("loginBusy"));

    QVERIFY(m_gui->waitForGone("loginBusy", 20000));
    QVERIFY(m_gui->waitForItem(endsOn, 20000));
    if (endsOn == QLatin1String("usernameField")) {
        // Refused once: back to the first step with one error, not two.
        QVERIFY(m_gui->waitForGone("passwordField"));
        QVERIFY(m_gui->onLoginScreen());
        QCOMPARE(m_gui->messages.size(), 1);
        QCOMPARE(m_gui->messages.first().first, Kind::Error);
    }
    // Exactly one session request in every row, whether the login ended on the start screen, the
    // password field or back at the name.
    QCOMPARE(loginRequests(m_gui->service), 1);
}

void LoginScreenTest::loginWithoutUsableAnswerSaysWhy_data()
{
    QTest::addColumn<ServiceFault>("fault");
    QTest::addColumn<QString>("told");
    const QString path = QStringLiteral("/Session/RequestSession");
    // Each fault is built in place as path, kind and, where set, status, and paired with the exact
    // error text the reader must see.
    QTest::newRow("no connection") << ServiceFault{path, ServiceFault::Kind::Drop}
                                   << "Anmeldung nicht möglich: keine Verbindung zum Dienst.";
    QTest::newRow("401") << ServiceFault{path, ServiceFault::Kind::Status, 401}
                         << "Anmeldung nicht möglich: der Dienst hat diese App abgewiesen "
                            "(Status 401).";
    QTest::newRow("503 with a JSON refusal")
        << ServiceFault{path, ServiceFault::Kind::Refuse, 503}
        << "Anmeldung nicht möglich: Dienst nicht erreichbar (503).";
    QTest::newRow("a proxy's page") << ServiceFault{path, ServiceFault::Kind::Html}
                                    << "Anmeldung nicht möglich: unerwartete Antwort (kein "
                                       "Dienst).";
}

void LoginScreenTest::loginWithoutUsableAnswerSaysWhy()
{
    QFETCH(ServiceFault, fault);
    QFETCH(QString, told);
    // Each fault must give exactly one error with its own text, leave the login screen in place
    // and clear the busy indicator.
    QVERIFY(m_gui->service.setFault(fault));
    QVERIFY(m_gui->type("usernameField", DemoAccounts::reader.login, true));
    QTRY_COMPARE(m_gui->messages.size(), 1);
    QCOMPARE(m_gui->messages.first(), qMakePair(Kind::Error, told));
    QVERIFY(m_gui->onLoginScreen());
    QVERIFY(!m_gui->item("loginBusy"));
}

void LoginScreenTest::passwordIsKeptOnlyWhenAsked()
{
    auto* credentials = m_gui->app().plugins().get<CredentialStore>();
    QVERIFY(credentials);
    const auto stored = [&] {
        // Waits for the asynchronous read to finish; a read that yields no value becomes
        // "unreadable", so the later comparison with an empty string passes only for a value that
        // is present and empty.
        return QCoro::waitFor(credentials->read(CredentialKey::password)).value_or("unreadable");
    };
    // Ticking rememberMe before logging in is what makes the password get stored.
    QVERIFY(m_gui->click("rememberMe"));
    QVERIFY(m_gui->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    QTRY_COMPARE(stored(), QString(DemoAccounts::reader.password));
    QVERIFY(m_gui->click("logoutCard"));
    // After logout the password field is shown again, with the remembered name still in place.
    QVERIFY(m_gui->waitForItem("passwordField"));

    // Unticked at the next login: the kept password and login go.
    QVERIFY(m_gui->click("rememberMe"));
    QVERIFY(!m_gui->item("rememberMe")->property("checked").toBool());
    QVERIFY(m_gui->click("loginButton"));
    QVERIFY(QTest::qWaitFor([&] { return m_gui->onStartScreen(); }, 10000));
    // Logging in with the box unticked empties the stored password and removes the stored login
    // name.
    QTRY_COMPARE(stored(), QString());
    QVERIFY(m_gui->click("logoutCard"));
    QVERIFY(m_gui->waitForItem("usernameField"));
    QTRY_VERIFY(!m_gui->app().repositoryContext().preferences->contains(PrefKey::loginname));
}

void LoginScreenTest::rememberedCredentialsAreRestoredAfterRestart_data()
{
    QTest::addColumn<bool>("remember");
    QTest::newRow("ticked") << true;
    QTest::newRow("unticked") << false;
}

void LoginScreenTest::rememberedCredentialsAreRestoredAfterRestart()
{
    QFETCH(bool, remember);
    if (remember) {
        QVERIFY(m_gui->click("rememberMe"));
    }
    QVERIFY(m_gui->logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    QVERIFY(m_gui->click("logoutCard"));
    QVERIFY(m_gui->waitForItem("usernameField"));

    // Launches the app anew with the same settings and credential store, so only what was stored
    // can reappear.
    QVERIFY(m_gui->launch());
    QVERIFY(m_gui->waitForItem("usernameField"));
    QQuickItem* name = m_gui->item("usernameField");
    if (remember) {
        QTRY_COMPARE(name->property("text").toString(), QString(DemoAccounts::reader.login));
        QVERIFY(m_gui->waitForItem("passwordField"));
        QCOMPARE(m_gui->item("passwordField")->property("text").toString(),
                 QString(DemoAccounts::reader.password));
        QVERIFY(m_gui->item("rememberMe")->property("checked").toBool());
    } else {
        // Gives any restore time to show before checking that none happened.
        QTest::qWait(300);
        QCOMPARE(name->property("text").toString(), QString());
        QVERIFY(!m_gui->item("passwordField"));
    }
}

void LoginScreenTest::versionCheck_data()
{
    // Compared with the installed version, which the dialog text names as 1.4.2: a minimum of 142
    // gives no dialog, 143 does.
    QTest::addColumn<int>("minimum");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("equal") << 142 << false;
    QTest::newRow("newer required") << 143 << true;
}

void LoginScreenTest::versionCheck()
{
    QFETCH(int, minimum);
    QFETCH(bool, dialog);
    // The test's own harness is closed first, because only one application may hold the store.
    m_gui->close(); // one application owns the store at a time
    GuiHarness gui({QStringLiteral("--min-version"), QString::number(minimum)});
    QVERIFY(gui.launch());
    QVERIFY(gui.waitForItem("usernameField"));
    if (!dialog) {
        // Waits half a second so a dialog that would come late still gets the chance to appear
        // before its absence is checked.
        QTest::qWait(500);
        QVERIFY(!gui.item("updateDialog"));
        return;
    }
    QVERIFY(gui.waitForItem("updateDialogText"));
    QCOMPARE(gui.item("updateDialogText")->property("text").toString(),
             QStringLiteral("Die installierte Version 1.4.2 der App ist veraltet. Bitte führen Sie "
                            "ein Update durch!"));
    QVERIFY(gui.click("updateButton"));
    QVERIFY(gui.waitForGone("updateDialog"));
    // On Linux and macOS "Updaten" only closes the dialog.
    QVERIFY(gui.launcher().launched.isEmpty());
}

void LoginScreenTest::qrLogin_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("logsIn");
    // A code ending in a slash leaves nothing after the last slash and sends no login; a plain
    // pin, or a pin after the last slash, logs in.
    QTest::newRow("ends with slash") << "https://zelvora.example/login/" << false;
    QTest::newRow("plain pin") << QString(DemoAccounts::pin.login) << true;
    QTest::newRow("pin after last slash")
        << QStringLiteral("https://zelvora.example/login/") + DemoAccounts::pin.login << true;
}

void LoginScreenTest::qrLogin()
{
    QFETCH(QString, code);
    QFETCH(bool, logsIn);
    m_gui->qrImagePath = qrImage(m_images, code);
    QObject* state = m_gui->item("loginScreen")->property("screenState").value<QObject*>();
    QVERIFY(state);
    // The QR action is invoked directly on the screen's state object rather than through a tap.
    QMetaObject::invokeMethod(state, "qrButton");
    if (logsIn) {
        QTRY_VERIFY_WITH_TIMEOUT(m_gui->onStartScreen(), 10000);
    } else {
        // Waits half a second, then checks that no session request went out and the login screen
        // stayed.
        QTest::qWait(500);
        QCOMPARE(loginRequests(m_gui->service), 0);
        QVERIFY(m_gui->onLoginScreen());
    }
}

ZELVORA_GUI_TEST_MAIN(LoginScreenTest)

#include "tst_login_screen.moc"
