#include "LoginBloc.h"

#include "service/MessageSink.h"
#include "service/Repository.h"
#include "views/login/bloc/AuthBloc.h"
#include "views/login/bloc/LoginFieldValidator.h"

#include <QList>
#include <QPointer>

LoginBloc::LoginBloc(std::unique_ptr<Repository> repository, AuthBloc& authBloc,
                     MessageSink& messages, QObject* parent)
    : QObject(parent), m_repository(std::move(repository)), m_authBloc(authBloc),
      m_messages(messages)
{}

LoginBloc::~LoginBloc() = default;

void LoginBloc::changeUsername(const QString& text)
{
    m_username = text;
    m_usernameError = validateLoginField(LoginField::Username, text).value_or(QString());
    emit usernameChanged();
}

void LoginBloc::changePassword(const QString& text)
{
    m_password = text;
    m_passwordError = validateLoginField(LoginField::Password, text).value_or(QString());
    emit passwordChanged();
}

void LoginBloc::forgetPassword()
{
    if (m_password) {
        m_password.reset();
        m_passwordError.clear();
        emit passwordChanged();
    }
}

void LoginBloc::submit(std::optional<QString> username, std::optional<QString> password)
{
    const QString name = username.value_or(m_username.value_or(QString()));
    const QString secret = password.value_or(m_password.value_or(QString()));
    if (m_loginRunning || name.toUcs4().size() < 5 || secret.toUcs4().size() < 5) {
        return;
    }
    emit loading(true);
    login(name, secret, true);
}

QCoro::Task<Result<LoginBloc::LoginResult>> LoginBloc::login(QString username, QString password,
                                                             bool showError)
{
    const QPointer<LoginBloc> self(this);
    // The client and the session state outlive this form if it closes during the request.
    const std::shared_ptr<Repository> repository = m_repository;
    AuthBloc& authBloc = m_authBloc;
    MessageSink& messages = m_messages;
    m_loginRunning = true;
    emit loading(true);
    const LoginOutcome outcome = co_await repository->login(username, password, showError);
    // The password is needed for this one request only.
    password.clear();
    if (self) {
        forgetPassword();
    }
    if (outcome.kind == LoginOutcome::Kind::Session && !outcome.sessionId.isEmpty()) {
        // Loading stays on: the form is replaced when the session is announced.
        authBloc.openSession(username, outcome.sessionId);
        co_return Result<LoginResult>{LoginResult::SessionOpened, {}};
    }
    if (outcome.kind == LoginOutcome::Kind::Session) {
        // A yes without a session is no login.
        messages.showErrorToast(QString::fromUtf8(failedMessage));
    }
    if (self) {
        m_loginRunning = false;
        emit loading(false);
    }
    if (outcome.kind == LoginOutcome::Kind::Failed) {
        co_return Result<LoginResult>{LoginResult::Failed, outcome.error};
    }
    // The client has already told the user of a refusal when asked to; a second identical
    // notice would only keep the message area busy twice as long.
    co_return Result<LoginResult>{LoginResult::Refused, {}};
}

#include "moc_LoginBloc.cpp"
