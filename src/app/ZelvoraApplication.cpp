#include "ZelvoraApplication.h"

#include "api/InFlightJournal.h"
#include "api/Repository.h"
#include "api/WriteLane.h"
#include "app/ApplicationHolders.h"
#include "app/HolderRegistry.h"
#include "app/RecordAdapters.h"
#include "platform/AppDirectories.h"
#include "platform/Connectivity.h"
#include "platform/LocalNotifications.h"
#include "platform/PackageInfoSource.h"
#include "platform/PluginRegistry.h"
#include "platform/PreferencesStore.h"
#include "platform/UrlLauncher.h"
#include "platform/WindowControl.h"
#include "store/StoreError.h"
#include "utilities/AppGlobals.h"
#include "utilities/Platform.h"
#include "utilities/SharedPref.h"
#include "utilities/ThemeBloc.h"
#include "views/login/bloc/AuthBloc.h"
#include "widgets/messages/Messenger.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace {
constexpr QSize windowsWindowSize(600, 800);

template <class Interface> Interface* requirePlugin(PluginRegistry& plugins)
{
    auto* plugin = plugins.get<Interface>();
    if (!plugin) {
        qCritical().noquote() << "Platform plug-in missing:" << Interface::pluginName;
    }
    return plugin;
}
} // namespace

ZelvoraApplication::ZelvoraApplication(PluginRegistry& plugins, ServiceSettings settings,
                                       QObject* parent)
    : QObject(parent), m_plugins(plugins), m_settings(std::move(settings))
{}

std::unique_ptr<Repository> ZelvoraApplication::makeRepository() const
{
    return std::make_unique<Repository>(m_repositoryContext);
}

ZelvoraApplication::~ZelvoraApplication()
{
    // The screens go before the holders and globals they are bound to.
    m_engine.reset();
}

bool ZelvoraApplication::start()
{
    if (!openStore()) {
        return false;
    }
    registerRecordAdapters(m_store);
    if (!recoverInFlightPosts() || !loadPreferences()) {
        return false;
    }
    auto* urlLauncher = requirePlugin<UrlLauncher>(m_plugins);
    auto* packageInfo = requirePlugin<PackageInfoSource>(m_plugins);
    auto* connectivity = requirePlugin<Connectivity>(m_plugins);
    if (!urlLauncher || !packageInfo || !connectivity) {
        return false;
    }
    m_globals = new AppGlobals(*urlLauncher, *packageInfo, this);
    buildServiceLink();
    m_holders = new HolderRegistry(this);
    registerApplicationHolders(*m_holders);
    return true;
}

bool ZelvoraApplication::openStore()
{
    auto* directories = requirePlugin<AppDirectories>(m_plugins);
    if (!directories) {
        return false;
    }
    const QString directory = directories->dataDirectory();
    if (directory.isEmpty()) {
        qCritical().noquote() << "Start stopped: no application data directory";
        return false;
    }
    try {
        m_store.init(directory);
    } catch (const StoreError& error) {
        // Never deleted or replaced: the user's queued readings may be in it.
        qCritical().noquote() << "Start stopped:" << error.what();
        return false;
    }
    return true;
}

bool ZelvoraApplication::recoverInFlightPosts()
{
    try {
        if (const int moved = InFlightJournal::recover(m_store)) {
            qInfo().noquote() << moved << "reading(s) in flight at the last end queued again";
        }
    } catch (const StoreError& error) {
        qCritical().noquote() << "Start stopped:" << error.what();
        return false;
    }
    return true;
}

void ZelvoraApplication::buildServiceLink()
{
    m_messenger = new Messenger(this);
    m_network = new QNetworkAccessManager(this);
    m_repositoryContext.settings = m_settings;
    m_repositoryContext.network = m_network;
    m_repositoryContext.connectivity = m_plugins.get<Connectivity>();
    m_repositoryContext.preferences = SharedPref::prefs();
    m_repositoryContext.store = &m_store;
    m_repositoryContext.globals = m_globals;
    m_repositoryContext.resubmission = &m_resubmission;
    m_writeLane = new WriteLane(this);
    m_repositoryContext.writeLane = m_writeLane;
    m_authBloc = new AuthBloc(
        *SharedPref::prefs(), *m_globals, [this] { return makeRepository(); }, this);
    m_repositoryContext.closeSession = [auth = m_authBloc] {
        auth->closeSession();
    };
}

bool ZelvoraApplication::loadPreferences()
{
    if (Platform::flags().isMobile) {
        auto* notifications = requirePlugin<LocalNotifications>(m_plugins);
        if (!notifications) {
            return false;
        }
        if (!notifications->initialize()) {
            qWarning().noquote() << "Notifications could not be prepared";
        }
    }
    auto* preferences = requirePlugin<PreferencesStore>(m_plugins);
    if (!preferences) {
        return false;
    }
    SharedPref::init(*preferences);
    return true;
}

QQuickWindow* ZelvoraApplication::showRoot()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->setOutputWarningsToStandardError(false);
    connect(m_engine.get(), &QQmlEngine::warnings, this, [](const QList<QQmlError>& warnings) {
        for (const auto& warning : warnings) {
            qWarning().noquote() << warning.toString();
        }
    });
    qmlRegisterSingletonInstance(HolderRegistry::qmlUri, 1, 0, "Globals", m_globals);

    // The stored theme is applied before the first frame.
    m_holders->get<ThemeBloc>()->add({SharedPref::getTheme().value_or(AppTheme::darkTheme)});

    m_engine->load(QUrl(QStringLiteral("qrc:/Zelvora/app/qml/Main.qml")));
    const auto roots = m_engine->rootObjects();
    auto* window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!window) {
        qCritical().noquote() << "Start stopped: the root screen could not be created";
        return nullptr;
    }
    if (Platform::flags().isWindows) {
        setUpWindowsWindow(window);
    }
    return window;
}

void ZelvoraApplication::setUpWindowsWindow(QQuickWindow* window)
{
    auto* control = requirePlugin<WindowControl>(m_plugins);
    if (!control) {
        window->show();
        return;
    }
    connect(control, &WindowControl::windowReady, window, [control] {
        control->setMinimumSize(windowsWindowSize);
        control->setSize(windowsWindowSize);
        control->center();
        control->show();
    });
    control->attach(window);
}
