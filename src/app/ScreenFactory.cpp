/*
 * Each method builds a screen's state object with the screen as QObject parent, so it is deleted
 * together with the screen. The objects are wired to the application's repositories, preferences,
 * messenger, plugins and holders. The login and settings screens receive a Services struct that is
 * filled field by field. checkConnection starts a coroutine and does not wait for it.
 */
#include "ScreenFactory.h"

#include "app/ZelvoraApplication.h"
#include "platform/DeviceType.h"
#include "platform/Platform.h"
#include "platform/PlatformFacts.h"
#include "platform/PluginRegistry.h"
#include "platform/barcode/BarcodeScanner.h"
#include "platform/credentials/CredentialStore.h"
#include "preferences/PrefKeys.h"
#include "preferences/SharedPref.h"
#include "service/Repository.h"
#include "theme/ThemeBloc.h"
#include "upload/HostKeyStore.h"
#include "views/consumption/bloc/ConsumptionPortal.h"
#include "views/consumption/bloc/StatisticsScreenState.h"
#include "views/login/bloc/LoginBloc.h"
#include "views/login/bloc/LoginScreenState.h"
#include "views/main/bloc/HomeScreenState.h"
#include "views/menu/bloc/GetAccountBloc.h"
#include "views/menu/bloc/MenuBloc.h"
#include "views/menu/bloc/SettingScreenState.h"
#include "views/shared/SessionValues.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"
#include "widgets/messages/Messenger.h"

namespace {
// The repository is taken by value, so the coroutine frame owns it and it stays alive across
// co_await until the check finishes. A reference would dangle as soon as checkConnection returns.
QCoro::Task<void> checkConnectionWith(std::unique_ptr<Repository> repository)
{
    co_await repository->checkConnection();
}
} // namespace

ScreenFactory::ScreenFactory(ZelvoraApplication& application, QObject* parent)
    : QObject(parent), m_application(application)
{}

LoginScreenState* ScreenFactory::loginScreenState(QObject* screen)
{
    auto& app = m_application;
    LoginScreenState::Services services;
    // The screen can call this callable later to get a new repository for each request it makes.
    services.repositories = [&app] {
        return app.makeRepository();
    };
    // The bloc gets its own repository, made once at this point and separate from the callable
    // above.
    services.bloc =
        std::make_unique<LoginBloc>(app.makeRepository(), app.authBloc(), app.messenger());
    services.preferences = app.repositoryContext().preferences;
    services.messages = &app.messenger();
    services.credentials = app.plugins().get<CredentialStore>();
    services.scanner = app.plugins().get<BarcodeScanner>();
    services.theme = &app.holders().theme();
    services.platform = &app.platformFacts();
    services.updateLinks = app.updateLinks();
    return new LoginScreenState(std::move(services), screen);
}

GetAccountBloc* ScreenFactory::getAccountBloc(QObject* screen)
{
    auto& app = m_application;
    return new GetAccountBloc([&app] { return app.makeRepository(); }, screen);
}

MenuBloc* ScreenFactory::menuBloc(QObject* screen)
{
    return new MenuBloc(m_application.authBloc(), screen);
}

HomeScreenState* ScreenFactory::homeScreenState(QObject* screen)
{
    auto& app = m_application;
    return new HomeScreenState(app.startScreenState(), app.consumptionPortal(),
                               *app.repositoryContext().preferences, Platform::flags(),
                               app.platformFacts().isTest(), screen);
}

SettingScreenState* ScreenFactory::settingScreenState(QObject* screen)
{
    auto& app = m_application;
    SettingScreenState::Services services;
    services.theme = &app.holders().theme();
    services.zwDialog = &app.holders().takeOverNotice();
    services.preferences = app.repositoryContext().preferences;
    services.messages = &app.messenger();
    services.reminder = app.readingReminder();
    services.platform = Platform::flags();
    services.isTest = app.platformFacts().isTest();
    // Each settings screen gets its own HostKeyStore over the shared preferences, held in a
    // shared_ptr.
    services.hostKeys = std::make_shared<HostKeyStore>(*app.repositoryContext().preferences);
    return new SettingScreenState(services, screen);
}

StatisticsScreenState* ScreenFactory::statisticsScreenState(QObject* screen)
{
    auto& app = m_application;
    QString loginname = app.sessionValues().loginname();
    // A session restored at start has no global login name; the stored one is the same user.
    if (loginname.isEmpty()) {
        loginname = SharedPref(*app.repositoryContext().preferences)
                        .getStringValueSF(PrefKey::loginname)
                        .value_or(QString());
    }
    // The device type is read again on every call.
    return app.consumptionPortal().createStatisticsScreen(loginname, getDeviceType(), screen);
}

CameraScanSession* ScreenFactory::cameraScan()
{
    // The property is declared CONSTANT, so QML reads it once; the application must return the
    // same session every time.
    return m_application.cameraScanSession();
}

void ScreenFactory::checkConnection()
{
    // The returned task is discarded; the repository moved into it is released only when the check
    // completes.
    checkConnectionWith(m_application.makeRepository());
}

#include "moc_ScreenFactory.cpp"
