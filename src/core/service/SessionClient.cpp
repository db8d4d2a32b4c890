// Session operations and the account.
#include "SessionClient.h"

#include "json/JsonDecodeError.h"
#include "preferences/PreferencesStore.h"
#include "preferences/SharedPref.h"
#include "service/FailureLog.h"
#include "service/MessageSink.h"
#include "service/ServiceAnswer.h"
#include "service/ServiceLink.h"
#include "service/WriteVerdict.h"
#include "system/Connectivity.h"

#include <QDebug>

namespace {
// What the reader is told of a login that got no answer the service could have given.
QString unusableLoginAnswer(const HttpResponse& response)
{
    // Used only on the login's failure path. A transport error with no answer at all gets the
    // connection text; otherwise the status decides.
    if (!response.answered()) {
        return QStringLiteral("Anmeldung nicht möglich: keine Verbindung zum Dienst.");
    }
    if (response.status == 401) {
        // The service knows the credentials only of an application it knows.
        return QStringLiteral("Anmeldung nicht möglich: der Dienst hat diese App abgewiesen "
                              "(Status 401).");
    }
    // Any other status falls back to DeliveryFailure::of: a 503 reads "Dienst nicht erreichbar
    // (503)", and a 200 carrying a proxy's page reads as an unexpected answer.
    return QStringLiteral("Anmeldung nicht möglich: %1.").arg(DeliveryFailure::of(response));
}
} // namespace

// Keeps only a reference, so the ServiceLink must outlive this client.
SessionClient::SessionClient(ServiceLink& link) : m_link(link) {}

QCoro::Task<bool> SessionClient::checkConnection()
{
    // Offline returns before any request, so the session is neither checked nor closed and the
    // stored check result keeps its earlier value.
    if (!m_link.context().connectivity->isConnected()) {
        qInfo().noquote() << "Offline";
        co_return false;
    }
    // The check's own result is dropped. True here means only that the network is up, even when
    // the check has just closed a refused session.
    co_await checkSession();
    co_return true;
}

QCoro::Task<bool> SessionClient::checkSession()
{
    co_return co_await sessionRequest(m_link.endpoint("/Session/CheckSession"), true);
}

QCoro::Task<bool> SessionClient::deleteSession()
{
    // With closeOnRefusal false, a session the service no longer knows ends quietly, without the
    // expiry toast or closeSession.
    co_return co_await sessionRequest(m_link.endpoint("/Session/DeleteSession"), false);
}

QCoro::Task<bool> SessionClient::sessionRequest(QUrl url, bool closeOnRefusal)
{
    // The failure text is preset from the raw response so that every path that throws keeps a
    // reason; only a parsed flag replaces it below.
    const HttpResponse response = co_await m_link.http().postJson(url, m_link.sessionBody("Login"));
    m_lastSessionFailure = DeliveryFailure::of(response);
    try {
        // A 5xx says nothing of the session, whatever its body: a service in trouble must
        // not log the reader out.
        if (!response.answered() || response.status >= 500) {
            // Thrown only to reach the shared catch, which logs the reason and keeps the session.
            throw JsonDecodeError(
                response.answered() ? QStringLiteral("status %1").arg(response.status).toStdString()
                                    : response.error.toStdString());
        }
        // Only the service's own flag says no; a proxy's JSON without it says nothing.
        const bool success = ServiceAnswer::parse(response.body).requireSuccessFlag();
        // Set only once the service's flag was read; the catch path leaves the previous value
        // untouched.
        m_lastSessionCheck = success;
        m_lastSessionFailure = success ? QString() : DeliveryFailure::sessionExpired;
        if (!success && closeOnRefusal) {
            m_link.context().messages->showInfoToast(
                QStringLiteral("Sitzung ist abgelaufen. Sie wurden abgemeldet."));
            // closeSession may be unset, so it is tested before the call.
            if (m_link.context().closeSession) {
                m_link.context().closeSession();
            }
        }
        co_return success;
    } catch (const std::exception& error) {
        logOffline(QString::fromUtf8(error.what()));
        // Without a verdict from the service, the session counts as still open.
        co_return true;
    }
}

QCoro::Task<LoginOutcome> SessionClient::login(QString login, QString passwort, bool showError)
{
    nlohmann::ordered_json body;
    body["Id"] = m_link.context().settings.applicationId.toStdString();
    body["Login"] = login.toStdString();
    body["Passwort"] = passwort.toStdString();
    const HttpResponse response =
        co_await m_link.http().postJson(m_link.endpoint("/Session/RequestSession"), body);
    LoginOutcome outcome;
    try {
        // Only the service's own answer can refuse the credentials: a proxy's page or an
        // error status says nothing about them.
        if (!ServiceAnswer::accepted(response.status)) {
            throw JsonDecodeError(response.answered() ? "status " + std::to_string(response.status)
                                                      : response.error.toStdString());
        }
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        if (answer.success()) {
            outcome.kind = LoginOutcome::Kind::Session;
            // A success without a value still gives Kind::Session, with an empty session id.
            outcome.sessionId = answer.value().value_or(QString());
            co_return outcome;
        }
        // showError governs only this refusal toast; the failure toast in the catch is always
        // shown.
        if (showError) {
            m_link.context().messages->showErrorToast(
                QStringLiteral("Login Fehlgeschlagen! Nutzername oder Passwort falsch."));
        }
        outcome.kind = LoginOutcome::Kind::Refused;
        co_return outcome;
    } catch (const std::exception& error) {
        // The forced throw above and a body that fails to parse both land here, so transport,
        // status and format problems all become Failed, never Refused.
        logFailure("Exception login!!! : ", QString::fromUtf8(error.what()), Q_FUNC_INFO);
        outcome.kind = LoginOutcome::Kind::Failed;
        outcome.error = QString::fromLatin1(LoginOutcome::authenticationError);
        // The reader pressed the button: a login that got no usable answer says why.
        m_link.context().messages->showErrorToast(unusableLoginAnswer(response));
        co_return outcome;
    }
}

QCoro::Task<Result<qint64>> SessionClient::getMinVersion()
{
    const HttpResponse response = co_await m_link.http().get(m_link.endpoint("/app/MinVersion"));
    // Only a missing answer is an error here.
    if (!response.answered()) {
        co_return Result<qint64>::failure(response.error);
    }
    try {
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        if (!ServiceAnswer::accepted(response.status) || !answer.success()) {
            // An answer that is not accepted or not successful yields a floor of 0 with no error.
            co_return Result<qint64>{0, {}};
        }
        // Anything thrown while parsing or reading the number is returned as a failure carrying
        // the thrown text.
        co_return Result<qint64>{answer.requireInteger("MinVersion"), {}};
    } catch (const std::exception& error) {
        co_return Result<qint64>::failure(QString::fromUtf8(error.what()));
    }
}

QCoro::Task<Result<AccountModel>> SessionClient::getAccountInfo()
{
    // Built before the connection check, so the request below carries the body as it was at this
    // point.
    const nlohmann::ordered_json body = m_link.sessionBody("Loginname");
    SharedPref pref(*m_link.context().preferences);
    try {
        // checkConnection returns true whenever the network is up, even if its session check has
        // just closed the session, so the online branch is then still taken.
        if (co_await checkConnection()) {
            const HttpResponse response =
                co_await m_link.http().postJson(m_link.endpoint("/Login/Objekt"), body);
            if (!response.answered()) {
                throw JsonDecodeError(response.error.toStdString());
            }
            const ServiceAnswer answer = ServiceAnswer::parse(response.body);
            answer.requireSuccessFlag();
            const auto login = answer.json().find("Login");
            if (login == answer.json().end() || !login->is_object()) {
                throw JsonDecodeError("The account answer has no \"Login\" object");
            }
            AccountModel account = AccountModel::fromJson(*login);
            // Stored only after fromJson has returned, so the offline branch below reads back the
            // last account fetched online.
            pref.addJsonToSF(*login);
            co_return Result<AccountModel>{account, {}};
        }
        // Offline, the account comes from that stored copy; with none stored, this call fails.
        const auto stored = pref.getJsonSF();
        if (!stored) {
            throw JsonDecodeError("No account stored for offline use");
        }
        co_return Result<AccountModel>{AccountModel::fromJson(*stored), {}};
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        logFailure("Exception getAccountInfo!!! : ", text, Q_FUNC_INFO);
        co_return Result<AccountModel>::failure(text);
    }
}
