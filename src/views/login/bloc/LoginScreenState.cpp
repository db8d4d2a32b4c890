/*
 * Drives the login screen. The Q_INVOKABLE entry points start coroutines; the typed fields,
 * remembered credentials and flags live here, while the request itself is handed to LoginBloc.
 * loading is mirrored from LoginBloc::loading and blocks submit. Credentials are written to
 * preferences and the credential store before each submit. The version check compares the
 * service's minimum with the installed version and fills the update dialog text. Every coroutine
 * checks a QPointer after each await, because the screen may be destroyed in between.
 */
#include "LoginScreenState.h"

#include "platform/PlatformFacts.h"
#include "platform/barcode/BarcodeScanner.h"
#include "platform/credentials/CredentialStore.h"
#include "preferences/PrefKeys.h"
#include "preferences/SharedPref.h"
#include "service/MessageSink.h"
#include "service/Repository.h"
#include "theme/ThemeBloc.h"
#include "views/login/bloc/InstalledVersion.h"
#include "views/login/bloc/LoginBloc.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QPointer>

namespace {
// Counted in UCS-4 code points, like validateLoginField and LoginBloc::submit.
constexpr int minimumLength = 5;

bool longEnough(const QString& text)
{
    return text.toUcs4().size() >= minimumLength;
}
} // namespace

LoginScreenState::LoginScreenState(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_bloc(std::move(m_services.bloc))
{
    // Forwards only real changes, so a repeated value triggers no binding update.
    connect(m_bloc.get(), &LoginBloc::loading, this, [this](bool isLoading) {
        if (m_loading != isLoading) {
            m_loading = isLoading;
            emit loadingChanged();
        }
    });
}

LoginScreenState::~LoginScreenState() = default;

void LoginScreenState::setUsernameText(const QString& text)
{
    // Equal text returns early, so the bloc validates and fieldsChanged fires only on an actual
    // edit.
    if (text == m_username) {
        return;
    }
    m_username = text;
    m_bloc->changeUsername(text);
    emit fieldsChanged();
}

void LoginScreenState::setPasswordText(const QString& text)
{
    if (text == m_password) {
        return;
    }
    m_password = text;
    m_bloc->changePassword(text);
    emit fieldsChanged();
}

void LoginScreenState::setRememberMe(bool remember)
{
    if (remember != m_rememberMe) {
        m_rememberMe = remember;
        emit rememberMeChanged();
    }
}

// The returned task is dropped; the coroutine goes on by itself after its first suspension.
void LoginScreenState::start()
{
    startScreen();
}

void LoginScreenState::submitFunction()
{
    submit();
}

void LoginScreenState::qrButton()
{
    qrLogin();
}

void LoginScreenState::checkVersion()
{
    runVersionCheck();
}

QCoro::Task<void> LoginScreenState::startScreen()
{
    // A second start does nothing, so the foreground connection is made only once.
    if (m_started) {
        co_return;
    }
    m_started = true;
    // Only a return to the foreground is acted on.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) {
                    checkVersion();
                }
            });
    // Besides each later activation, the check also runs once right away.
    checkVersion();
    QPointer<LoginScreenState> self(this);
    co_await restoreCredentials();
    if (!self) {
        co_return;
    }
    applyStoredTheme();
    // Focus goes to the password field only when no password was restored.
    if (m_password.isEmpty()) {
        m_passwordFocus = true;
        emit passwordFocusChanged();
    }
}

QCoro::Task<void> LoginScreenState::restoreCredentials()
{
    SharedPref pref(*m_services.preferences);
    const QString loginname = pref.getStringValueSF(PrefKey::loginname).value_or(QString());
    const bool remember = pref.getBoolValueSF(PrefKey::rememberMe).value_or(false);
    // Without rememberMe, nothing is restored, not even the login name.
    if (!remember) {
        co_return;
    }
    QString password;
    // Without a credential store, only the login name is restored.
    if (m_services.credentials) {
        QPointer<LoginScreenState> self(this);
        const auto stored = co_await m_services.credentials->read(CredentialKey::password);
        if (!self) {
            co_return;
        }
        // An unreadable stored password is logged, and the fields are filled with an empty
        // password.
        if (!stored) {
            qWarning().noquote() << "Remembered password not readable";
        }
        password = stored.value_or(QString());
    }
    setRememberMe(true);
    // A restored password opens the password step at once.
    if (!password.isEmpty()) {
        setPasswordShown(true);
    }
    setFields(loginname, password);
}

void LoginScreenState::applyStoredTheme()
{
    // Falls back to the dark theme when none is stored.
    const AppTheme theme =
        SharedPref(*m_services.preferences).theme().value_or(AppTheme::darkTheme);
    if (m_services.theme) {
        m_services.theme->add({theme});
    }
    // lightThemeChanged is emitted even when the value stays the same.
    m_lightTheme = theme == AppTheme::lightTheme;
    emit lightThemeChanged();
}

void LoginScreenState::saveCredentials()
{
    SharedPref pref(*m_services.preferences);
    // The old flag is read before it is overwritten, to know whether a password may have been kept
    // before.
    const bool wasRemembered = pref.getBoolValueSF(PrefKey::rememberMe).value_or(false);
    pref.addBoolToSF(PrefKey::rememberMe, m_rememberMe);
    // Unticked, the login is kept only while its session is open (a PIN login's name is the
    // credential itself).
    if (m_rememberMe) {
        pref.addStringValueToSF(PrefKey::loginname, m_username);
    }
    if (!m_services.credentials) {
        return;
    }
    // The credential store is touched only to keep a password the reader asks to keep, or to
    // forget one kept before: a desktop keyring asks for a password of its own when first used.
    if (m_rememberMe && !m_password.isEmpty()) {
        m_services.credentials->write(CredentialKey::password, m_password);
    } else if (wasRemembered) {
        m_services.credentials->remove(CredentialKey::password);
    }
}

QCoro::Task<void> LoginScreenState::submit()
{
    if (m_loading) {
        co_return; // one login at a time: a second tap must not send a second request
    }
    // Saved before any length check, so even a rejected attempt updates what is remembered.
    saveCredentials();
    // In the first step only the name is sent, with showError false. A Refused result reveals the
    // password field; Failed or SessionOpened leave the step as it is.
    if (!m_passwordShown) {
        if (!longEnough(m_username)) {
            m_services.messages->showErrorToast(QStringLiteral("Nutzernamen eingeben"));
            co_return;
        }
        QPointer<LoginScreenState> self(this);
        const auto result = co_await m_bloc->login(m_username, m_password, false);
        if (self && result.value == LoginBloc::LoginResult::Refused) {
            setPasswordShown(true);
        }
        co_return;
    }
    // Both lengths are checked here, even though LoginBloc::submit checks them again.
    if (!longEnough(m_username) || !longEnough(m_password)) {
        m_services.messages->showErrorToast(
            QStringLiteral("Nutzernamen und Passwort korrekt eingeben."));
        co_return;
    }
    // The fields are cleared and the step reset right away, not after the result;
    // LoginBloc::submit may still refuse to start.
    m_bloc->submit(m_username, m_password);
    setPasswordShown(false);
    setFields(QString(), QString());
}

QCoro::Task<void> LoginScreenState::qrLogin()
{
    // Without a scanner, the QR button does nothing.
    if (!m_services.scanner) {
        co_return;
    }
    QPointer<LoginScreenState> self(this);
    const auto scanned = co_await m_services.scanner->scan(
        {.qrCodeOnly = true, .torchSwitch = true, .cancelLabel = QStringLiteral("Abbrechen")});
    if (!self || !scanned) {
        co_return;
    }
    m_lastScanResult = *scanned;
    // Keeps the typed name but drops any typed password.
    setFields(m_username, QString());
    const QString login = loginFromQrText(*scanned);
    // A scan ending in "/" gives an empty login, and nothing is sent.
    if (login.isEmpty()) {
        co_return;
    }
    // The client shows its own errors only when the password step was visible; the returned task
    // is dropped.
    m_bloc->login(login, QString(), m_passwordShown);
    setPasswordShown(false);
}

QCoro::Task<void> LoginScreenState::runVersionCheck()
{
    QPointer<LoginScreenState> self(this);
    const auto repository = m_services.repositories();
    const auto minimum = co_await repository->getMinVersion();
    // A missing value or a minimum of 0 means there is nothing to compare.
    if (!self || !minimum.value || *minimum.value == 0) {
        co_return;
    }
    const QString installed = m_services.platform->initPackageInfo().version;
    const auto number = installedVersionNumber(installed);
    // Example: "1.4.2" gives 142, and a minimum of 150 opens the dialog. A version that does not
    // parse never warns.
    if (!number || *number >= *minimum.value) {
        co_return;
    }
    m_updateDialogText =
        QStringLiteral("Die installierte Version ") + installed +
        QStringLiteral(" der App ist veraltet. Bitte führen Sie ein Update durch!");
    // Non-empty text is what makes updateDialogShown true.
    emit updateDialogChanged();
}

void LoginScreenState::updateNow()
{
    // The dialog closes before the update target opens.
    m_updateDialogText.clear();
    emit updateDialogChanged();
    openUpdateTarget();
}

void LoginScreenState::openUpdateTarget()
{
    PlatformFacts& platform = *m_services.platform;
    const UpdateLinks& links = m_services.updateLinks;
    if (platform.isAndroid()) {
        platform.launchURL(links.androidStore);
    } else if (platform.isIOS()) {
        platform.launchURL(links.iosStore);
    } else if (platform.isWindows()) {
        // On Windows the application exits only when launchURL returns empty text. Platforms other
        // than these three open nothing.
        if (platform.launchURL(links.makerWebsite).isEmpty()) {
            QCoreApplication::exit(0);
        }
    }
}

void LoginScreenState::keyboardVisibilityChanged(bool visible)
{
    // The visibility is only logged.
    qInfo().noquote() << "Keyboard:" << (visible ? "true" : "false");
}

void LoginScreenState::setPasswordShown(bool shown)
{
    if (shown != m_passwordShown) {
        m_passwordShown = shown;
        emit passwordShownChanged();
    }
}

// Unlike the property setters, this always emits and does not pass the texts to LoginBloc, so the
// bloc keeps its last validated values.
void LoginScreenState::setFields(const QString& username, const QString& password)
{
    m_username = username;
    m_password = password;
    emit fieldsChanged();
}

#include "moc_LoginScreenState.cpp"
