/*
 * Tests the login screen's logic, first the field check validateLoginField on its own and then
 * LoginBloc. The bloc is wired to a RepositoryHarness and to the AuthBloc and Messenger of a
 * ScreenSession. The harness's service records requests and can be given a ServiceFault for a
 * path, which the tests use to delay a session request or return a raw body. Each bloc test checks
 * what reaches the service, the loading signal and whether AuthBloc announces a valid session.
 */
#include "core/service/RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "views/login/bloc/LoginBloc.h"
#include "views/login/bloc/LoginFieldValidator.h"
#include "views/shared/ScreenSession.h"

#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

class LoginBlocTest : public QObject
{
    Q_OBJECT
private slots:
    void validation_data();
    void validation();
    void submitNeedsFiveCharactersEach();
    void submitOpensTheSession();
    void secondSubmitWhileLoggingInSendsNothing();
    void successWithoutSessionIdFails();
};

void LoginBlocTest::validation_data()
{
    // password picks which field is checked, and an empty error means the text is accepted.
    QTest::addColumn<bool>("password");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty name") << false << ""
                                << "EMail, Nutzername oder PIN erforderlich.";
    QTest::newRow("empty password") << true << ""
                                    << "Passwort erforderlich";
    // Both fields need at least five characters, so "abcd" and "äöü" fall short.
    QTest::newRow("short password") << true << "abcd"
                                    << "Mindestens 5 Zeichen";
    QTest::newRow("short name") << false << "äöü"
                                << "Mindestens 5 Zeichen";
    QTest::newRow("five characters") << false << "K7M2Q"
                                     << "";
    // Characters, not UTF-16 units: two emoji are two characters.
    QTest::newRow("astral characters") << true << "\U0001F511\U0001F511"
                                       << "Mindestens 5 Zeichen";
}

void LoginBlocTest::validation()
{
    QFETCH(bool, password);
    QFETCH(QString, text);
    QFETCH(QString, error);
    const auto field = password ? LoginField::Password : LoginField::Username;
    // value_or turns an accepted field into an empty string, which matches the empty error in the
    // "five characters" row.
    QCOMPARE(validateLoginField(field, text).value_or(QString()), error);
}

void LoginBlocTest::submitNeedsFiveCharactersEach()
{
    RepositoryHarness h;
    ScreenSession screens(h);
    LoginBloc bloc(h.repository(), screens.authBloc, screens.messenger);
    QSignalSpy loading(&bloc, &LoginBloc::loading);
    // A four-character name keeps the bloc from submitting, even with a valid password.
    bloc.changeUsername("abcd");
    bloc.changePassword("Ablesen2024!");
    QCOMPARE(bloc.usernameError(), QString("Mindestens 5 Zeichen"));
    // Recorded requests are cleared first so only what submit sends is counted.
    QVERIFY(h.service.clearRequests());
    bloc.submit();
    // The short wait gives any stray request time to reach the service before the counts are read.
    QTest::qWait(200);
    QCOMPARE(loading.count(), 0);
    QCOMPARE(h.requestsTo("/Session").size(), std::size_t(0));
}

void LoginBlocTest::submitOpensTheSession()
{
    RepositoryHarness h;
    ScreenSession screens(h);
    LoginBloc bloc(h.repository(), screens.authBloc, screens.messenger);
    QSignalSpy loading(&bloc, &LoginBloc::loading);
    QSignalSpy sessions(&screens.authBloc, &AuthBloc::isSessionValid);
    bloc.changeUsername(DemoAccounts::reader.login);
    // The username is passed as nullopt, so the one set by changeUsername is used.
    bloc.submit(std::nullopt, QString(DemoAccounts::reader.password));
    // Waits up to ten seconds for AuthBloc to announce the session.
    QVERIFY(sessions.wait(10000));
    QCOMPARE(sessions.at(0).at(0).toBool(), true);
    QVERIFY(loading.count() >= 1);
    QCOMPARE(loading.last().at(0).toBool(), true);
    // The session keeps the login name that was used.
    QCOMPARE(screens.session.loginname(), QString(DemoAccounts::reader.login));
}

void LoginBlocTest::secondSubmitWhileLoggingInSendsNothing()
{
    RepositoryHarness h;
    ScreenSession screens(h);
    // A 500 ms delay on the session request keeps the first submit in flight while the second one
    // is made.
    ServiceFault slow;
    slow.path = "/Session/RequestSession";
    slow.kind = ServiceFault::Kind::Delay;
    slow.delayMs = 500;
    QVERIFY(h.service.setFault(slow));
    LoginBloc bloc(h.repository(), screens.authBloc, screens.messenger);
    QSignalSpy sessions(&screens.authBloc, &AuthBloc::isSessionValid);
    QVERIFY(h.service.clearRequests());
    bloc.submit(QString(DemoAccounts::reader.login), QString(DemoAccounts::reader.password));
    bloc.submit(QString(DemoAccounts::reader.login), QString(DemoAccounts::reader.password));
    QVERIFY(sessions.wait(10000));
    // Only one request reached the path, so the second submit sent nothing.
    QCOMPARE(h.requestsTo("/Session/RequestSession").size(), std::size_t(1));
}

void LoginBlocTest::successWithoutSessionIdFails()
{
    RepositoryHarness h;
    ScreenSession screens(h);
    ServiceFault noSession;
    noSession.path = "/Session/RequestSession";
    noSession.kind = ServiceFault::Kind::Raw;
    // The service reports success but with an empty session value.
    noSession.body = R"({"bSuccess": true, "sValue": ""})";
    QVERIFY(h.service.setFault(noSession));
    LoginBloc bloc(h.repository(), screens.authBloc, screens.messenger);
    QSignalSpy loading(&bloc, &LoginBloc::loading);
    QSignalSpy sessions(&screens.authBloc, &AuthBloc::isSessionValid);
    // QCoro::waitFor runs the login coroutine to its end, so the result and the signals checked
    // below are final.
    const auto result = QCoro::waitFor(
        bloc.login(DemoAccounts::reader.login, DemoAccounts::reader.password, false));
    // A success reply without a session value counts as Refused.
    QCOMPARE(result.value, std::optional(LoginBloc::LoginResult::Refused));
    QCOMPARE(loading.last().at(0).toBool(), false);
    QCOMPARE(sessions.count(), 0);
    const auto messages = screens.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QString::fromUtf8(LoginBloc::failedMessage));
}

QTEST_GUILESS_MAIN(LoginBlocTest)
#include "tst_login_bloc.moc"
