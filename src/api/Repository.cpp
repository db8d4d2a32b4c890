// Session operations and the request envelope; list queries and writes live in their own files.
#include "Repository.h"

#include "api/FailureLog.h"
#include "api/ServiceAnswer.h"
#include "platform/Connectivity.h"
#include "platform/PreferencesStore.h"
#include "utilities/AppGlobals.h"
#include "utilities/JsonDecodeError.h"
#include "utilities/LogRedaction.h"
#include "utilities/PrefKeys.h"
#include "utilities/SharedPref.h"
#include "widgets/messages/UserMessages.h"

#include <QDebug>

namespace {
// An absent text becomes JSON null rather than an empty string.
nlohmann::ordered_json jsonText(const std::optional<QString>& text)
{
    return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json();
}

} // namespace

// m_isZaehlerView starts from the globals, and setZaehlerView then derives the two URLs that
// depend on it.
Repository::Repository(const RepositoryContext& context)
    : m_context(context), m_http(*context.network, context.settings.transferTimeoutMs),
      m_isZaehlerView(context.globals->isZaehlerView())
{
    setZaehlerView(m_isZaehlerView);
}

// Picks the reading-list and validity-period endpoints: the plain ones for the meter view, the LS
// ones otherwise. Requests made after a view change use the new pair.
void Repository::setZaehlerView(bool isZaehler)
{
    m_isZaehlerView = isZaehler;
    m_readingListUrl =
        endpoint(isZaehler ? "/Verbrauch/ListeZaehlerwert" : "/Verbrauch/ListeZaehlerLSwert");
    m_validPeriodUrl =
        endpoint(isZaehler ? "/Verbrauch/GueltigerZeitraum" : "/Verbrauch/GueltigerZeitraumLS");
}

QUrl Repository::endpoint(const QString& path) const
{
    // A plain string join of mainUrl and the path.
    return QUrl(m_context.settings.mainUrl + path);
}

QString Repository::preference(const char* key) const
{
    // A missing preference reads as an empty string.
    return m_context.preferences->string(key).value_or(QString());
}

Repository::Credentials Repository::getLoginCredentials() const
{
    // Either part may be absent when no one is logged in.
    return {m_context.preferences->string(PrefKey::sessionId),
            m_context.preferences->string(PrefKey::loginname)};
}

// The name of the login field depends on the route: the session routes read "Login" and
// /Login/Objekt reads "Loginname".
nlohmann::ordered_json Repository::sessionBody(const char* loginKey) const
{
    const Credentials credentials = getLoginCredentials();
    nlohmann::ordered_json body;
    body[loginKey] = jsonText(credentials.loginname);
    body["SessionId"] = jsonText(credentials.sessionId);
    return body;
}

QCoro::Task<bool> Repository::checkConnection()
{
    if (!m_context.connectivity->isConnected()) {
        qInfo().noquote() << "Offline";
        co_return false;
    }
    // The session check does not decide the result: a connected device reports true even when a
    // refused session has just been closed.
    co_await checkSession();
    co_return true;
}

QCoro::Task<bool> Repository::checkSession()
{
    co_return co_await sessionRequest(endpoint("/Session/CheckSession"), true);
}

QCoro::Task<bool> Repository::deleteSession()
{
    co_return co_await sessionRequest(endpoint("/Session/DeleteSession"), false);
}

// closeOnRefusal is true for CheckSession, where a refused session shows a toast and calls the
// context's closeSession. DeleteSession passes false, so a refusal there closes nothing.
QCoro::Task<bool> Repository::sessionRequest(QUrl url, bool closeOnRefusal)
{
    const HttpResponse response = co_await m_http.postJson(url, sessionBody("Login"));
    try {
        // An unanswered request or an unreadable body goes to the catch below, which logs it as
        // offline and returns true, so network trouble never logs the user out.
        if (!response.answered()) {
            throw JsonDecodeError(response.error.toStdString());
        }
        const bool success = ServiceAnswer::parse(response.body).success();
        // Set only when an answer was read; after a network failure it keeps its previous value.
        m_lastSessionCheck = success;
        if (!success && closeOnRefusal) {
            showInfoToast(QStringLiteral("Sitzung ist abgelaufen. Sie wurden abgemeldet."));
            if (m_context.closeSession) {
                m_context.closeSession();
            }
        }
        co_return success;
    } catch (const std::exception& error) {
        logOffline(QString::fromUtf8(error.what()));
        co_return true;
    }
}

QCoro::Task<LoginOutcome> Repository::login(QString login, QString passwort, bool showError)
{
    nlohmann::ordered_json body;
    body["Id"] = m_context.settings.applicationId.toStdString();
    body["Login"] = login.toStdString();
    body["Passwort"] = passwort.toStdString();
    const HttpResponse response =
        co_await m_http.postJson(endpoint("/Session/RequestSession"), body);
    LoginOutcome outcome;
    try {
        if (!response.answered()) {
            throw JsonDecodeError(response.error.toStdString());
        }
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        // A session needs both an accepted status and the success flag; a missing value gives an
        // empty session id.
        if (ServiceAnswer::accepted(response.status) && answer.success()) {
            outcome.kind = LoginOutcome::Kind::Session;
            outcome.sessionId = answer.value().value_or(QString());
            co_return outcome;
        }
        // 401 is the service's answer to an unknown application id. Throwing it lands in the
        // catch, so it counts as Failed rather than Refused.
        if (response.status == 401) {
            throw JsonDecodeError("status 401");
        }
        // The toast shows only when the caller asked for it; the outcome is Refused either way.
        if (!answer.success() && showError) {
            showErrorToast(
                QStringLiteral("Login Fehlgeschlagen! Nutzername oder Passwort falsch."));
        }
        outcome.kind = LoginOutcome::Kind::Refused;
        co_return outcome;
    } catch (const std::exception& error) {
        // Anything unreadable becomes Failed with the fixed authentication error text.
        logFailure("Exception login!!! : ", QString::fromUtf8(error.what()), Q_FUNC_INFO);
        outcome.kind = LoginOutcome::Kind::Failed;
        outcome.error = QString::fromLatin1(LoginOutcome::authenticationError);
        co_return outcome;
    }
}

QCoro::Task<Fallible<qint64>> Repository::getMinVersion()
{
    const HttpResponse response = co_await m_http.get(endpoint("/app/MinVersion"));
    // No answer is a failure that carries the transport error.
    if (!response.answered()) {
        co_return Fallible<qint64>::failure(response.error);
    }
    try {
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        // A refused or unsuccessful answer reads as minimum version 0, not as a failure.
        if (!ServiceAnswer::accepted(response.status) || !answer.success()) {
            co_return Fallible<qint64>{0, {}};
        }
        // An exception while reading MinVersion is turned into a failure by the catch below.
        co_return Fallible<qint64>{answer.requireInteger("MinVersion"), {}};
    } catch (const std::exception& error) {
        co_return Fallible<qint64>::failure(QString::fromUtf8(error.what()));
    }
}

QCoro::Task<Fallible<AccountModel>> Repository::getAccountInfo()
{
    const nlohmann::ordered_json body = sessionBody("Loginname");
    SharedPref pref(*m_context.preferences);
    try {
        // Online, the fresh account record is also stored in shared preferences. Offline, the last
        // stored record is used, and having none is a failure.
        if (co_await checkConnection()) {
            const HttpResponse response = co_await m_http.postJson(endpoint("/Login/Objekt"), body);
            if (!response.answered()) {
                throw JsonDecodeError(response.error.toStdString());
            }
            const ServiceAnswer answer = ServiceAnswer::parse(response.body);
            answer.requireSuccessFlag();
            const auto login = answer.json().find("Login");
            // A missing Login, or one that is not an object such as the null sent for an unknown
            // user, is an error.
            if (login == answer.json().end() || !login->is_object()) {
                throw JsonDecodeError("The account answer has no \"Login\" object");
            }
            AccountModel account = AccountModel::fromJson(*login);
            pref.addJsonToSF(*login);
            co_return Fallible<AccountModel>{account, {}};
        }
        const auto stored = pref.getJsonSF();
        if (!stored) {
            throw JsonDecodeError("No account stored for offline use");
        }
        co_return Fallible<AccountModel>{AccountModel::fromJson(*stored), {}};
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        logFailure("Exception getAccountInfo!!! : ", text, Q_FUNC_INFO);
        // The failure carries the exception text to the caller.
        co_return Fallible<AccountModel>::failure(text);
    }
}
