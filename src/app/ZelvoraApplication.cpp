/*
 * Builds every application-wide service from the host's plug-ins and shows the root screen,
 * through two calls in order: start, then showRoot only if start returned true. start opens the
 * store, queues again the readings left in flight, loads preferences, then builds the network
 * link, the shell state, the holders and the automatic resubmission. Each step that stops the
 * start leaves a user text in m_startProblem. showRoot makes the screen factories, publishes this
 * object through s_shown, applies the stored theme, restores the session and loads Main.qml. Most
 * members are raw pointers parented to this object; the destructor drops the QML engine first,
 * then aborts running network replies.
 */
#include "ZelvoraApplication.h"

#include "app/ApplicationHolders.h"
#include "app/BoxScreenFactory.h"
#include "app/ReadingScreenFactory.h"
#include "app/ScreenFactory.h"
#include "app/SharedFilesLoader.h"
#include "app/StartProblemTexts.h"
#include "app/UploadScreenFactory.h"
#include "platform/AppDirectories.h"
#include "platform/LocalNotifications.h"
#include "platform/NativeTimeZone.h"
#include "platform/PackageInfoSource.h"
#include "platform/Platform.h"
#include "platform/PlatformFacts.h"
#include "platform/PluginRegistry.h"
#include "platform/UrlLauncher.h"
#include "platform/WindowControl.h"
#include "platform/barcode/CameraBarcodeScanner.h"
#include "platform/share/InProcessShareReceiver.h"
#include "platform/share/ShareReceiver.h"
#include "preferences/PreferencesStore.h"
#include "preferences/SharedPref.h"
#include "records/RecordAdapters.h"
#include "reminder/NotificationSubjects.h"
#include "reminder/ReadingReminder.h"
#include "reminder/ReminderNotifications.h"
#include "service/InFlightJournal.h"
#include "service/QueueLedger.h"
#include "service/Repository.h"
#include "service/ResubmissionScheduler.h"
#include "service/WriteLane.h"
#include "store/BoxNames.h"
#include "store/StoreError.h"
#include "system/Connectivity.h"
#include "theme/ThemeBloc.h"
#include "views/consumption/bloc/ConsumptionPortal.h"
#include "views/liegenschaften/bloc/OfflinePreparationState.h"
#include "views/login/bloc/AuthBloc.h"
#include "views/main/bloc/StartScreenState.h"
#include "views/main/bloc/StoreRecoveryNotice.h"
#include "views/shared/SessionValues.h"
#include "views/upload/bloc/FileCubit.h"
#include "views/zaehler/bloc/ReadingNavigation.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"
#include "widgets/messages/Messenger.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace {
// Used as both the minimum and the first size of the Windows window, so it can be enlarged but not
// shrunk below this.
constexpr QSize windowsWindowSize(600, 800);

// Logs the missing plug-in's pluginName but still returns nullptr; the caller decides whether the
// start stops.
template <class Interface> Interface* requirePlugin(PluginRegistry& plugins)
{
    auto* plugin = plugins.get<Interface>();
    if (!plugin) {
        qCritical().noquote() << "Platform plug-in missing:" << Interface::pluginName;
    }
    return plugin;
}

// The repository lives in the pass's frame until the pass ends.
QCoro::Task<PassOutcome> automaticPass(std::unique_ptr<Repository> repository)
{
    // Marked as an automatic pass, not one the user started.
    co_return co_await repository->checkForConnectionAndTrySubmit(PassOrigin::Automatic);
}

// Inactive still means visible, only not in front, so it counts as foreground; Hidden and
// Suspended count as background.
bool visibleState(Qt::ApplicationState state)
{
    return state == Qt::ApplicationActive || state == Qt::ApplicationInactive;
}

// Not awaited by its caller; its only outcome is a warning.
QCoro::Task<void> prepareNotifications(LocalNotifications& notifications,
                                       NotificationSubjects& subjects)
{
    if (const NotificationOutcome error = co_await initNotifications(notifications, subjects)) {
        qWarning().noquote() << "Notifications could not be prepared:" << *error;
    }
}
} // namespace

// Only keeps the registry and settings; nothing is built until start.
ZelvoraApplication::ZelvoraApplication(PluginRegistry& plugins, ServiceSettings settings,
                                       QObject* parent)
    : QObject(parent), m_plugins(plugins), m_settings(std::move(settings))
{}

// Each call makes a new Repository over m_repositoryContext, and the caller owns it; the lambdas
// given to AuthBloc, the holders and the scheduler call this for each piece of work.
std::unique_ptr<Repository> ZelvoraApplication::makeRepository() const
{
    return std::make_unique<Repository>(m_repositoryContext);
}

UpdateLinks ZelvoraApplication::updateLinks() const
{
    return {m_settings.androidStoreUrl, m_settings.iosStoreUrl, m_settings.makerWebsiteUrl};
}

ZelvoraApplication::~ZelvoraApplication()
{
    // The screens go before the holders they are bound to.
    m_engine.reset();
    // Runs while the store, the network manager and the session objects still exist, since members
    // and child objects are destroyed only after this body, so the aborted replies finish into
    // live callers.
    endRequestsInFlight();
    // Cleared only if it still names this object, so a newer shown application is left alone.
    if (s_shown == this) {
        s_shown = nullptr;
    }
}

void ZelvoraApplication::endRequestsInFlight()
{
    // start stopped before buildServiceLink made the manager: there is nothing to abort.
    if (!m_network) {
        return;
    }
    // A reply destroyed with the network manager never finishes, so the coroutine awaiting it
    // would wait for good. Aborted now, it finishes unanswered while the store and the session
    // its caller may still use exist; whatever the callers send in turn is aborted the same way.
    for (;;) {
        // Replies are children of their manager, so this finds every one made through it; finished
        // ones are skipped.
        QList<QNetworkReply*> running;
        for (QNetworkReply* reply : m_network->findChildren<QNetworkReply*>()) {
            if (reply->isRunning()) {
                running.append(reply);
            }
        }
        if (running.isEmpty()) {
            return;
        }
        // Collected first and aborted afterwards, so the child list is not walked while aborting
        // may change it.
        for (QNetworkReply* reply : std::as_const(running)) {
            reply->abort();
        }
    }
}

// The steps depend on one another: recovery needs the open store, buildServiceLink hands the
// preferences to the context and AuthBloc, buildShell uses the messenger, and the holders need
// both.
bool ZelvoraApplication::start()
{
    // Before the store opens: a damaged store's entries are decoded as they are carried over.
    registerRecordAdapters(m_store);
    // Both set m_startProblem themselves, so only false is passed on.
    if (!openStore() || !recoverInFlightPosts()) {
        return false;
    }
    // Fails only on a missing plug-in, which requirePlugin has already logged, so only the user
    // text is set here.
    if (!loadPreferences()) {
        return stopStart(StartProblemTexts::damagedInstallation());
    }
    // All three are looked up before the check, so every missing plug-in is logged, not just the
    // first.
    auto* urlLauncher = requirePlugin<UrlLauncher>(m_plugins);
    auto* packageInfo = requirePlugin<PackageInfoSource>(m_plugins);
    auto* connectivity = requirePlugin<Connectivity>(m_plugins);
    if (!urlLauncher || !packageInfo || !connectivity) {
        return stopStart(StartProblemTexts::damagedInstallation());
    }
    m_platformFacts = new PlatformFacts(*urlLauncher, *packageInfo, this);
    m_sessionValues = new SessionValues(this);
    // Made before buildServiceLink, whose AuthBloc and isZaehlerView lambda take these objects'
    // pointers.
    m_readingNavigation = new ReadingNavigation(this);
    buildServiceLink();
    buildShell();
    m_holders = std::make_unique<ApplicationHolders>(
        m_store, *m_preferences, [this] { return makeRepository(); }, m_repositoryContext,
        *m_messenger, this);
    // Only a session turning invalid (logout) stops the offline preparation. The preparation as
    // context drops the connection when it is destroyed.
    connect(m_authBloc, &AuthBloc::isSessionValid, &m_holders->offlinePreparation(),
            [preparation = &m_holders->offlinePreparation()](bool valid) {
                if (!valid) {
                    preparation->stopAtLogout();
                }
            });
    // Last, because it connects to the holders' savedPosts.
    buildAutomaticResubmission(*connectivity);
    return true;
}

void ZelvoraApplication::buildAutomaticResubmission(Connectivity& connectivity)
{
    // Each automatic pass gets a repository of its own, which the coroutine keeps until the pass
    // ends.
    m_resubmissionScheduler = new ResubmissionScheduler(
        connectivity, [this] { return automaticPass(makeRepository()); }, {}, this);
    connect(m_queueLedger, &QueueLedger::postQueued, m_resubmissionScheduler,
            &ResubmissionScheduler::readingQueued);
    connect(m_authBloc, &AuthBloc::isSessionValid, m_resubmissionScheduler,
            &ResubmissionScheduler::setSessionValid);
    // The cast gives nullptr under a plain QCoreApplication; the scheduler is then never told
    // about foreground changes.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, m_resubmissionScheduler,
                [scheduler = m_resubmissionScheduler](Qt::ApplicationState state) {
                    scheduler->setForeground(visibleState(state));
                });
    }
    // The home notice counts what is left, whoever changed the queue.
    auto* savedPosts = &m_holders->savedPosts();
    connect(m_queueLedger, &QueueLedger::changed, savedPosts, &SavedPostsCubit::countStoredPosts);
    connect(m_resubmissionScheduler, &ResubmissionScheduler::passFinished, savedPosts,
            &SavedPostsCubit::countStoredPosts);
}

// Always false, so callers can return it directly; a later call replaces the earlier text.
bool ZelvoraApplication::stopStart(const QString& forUser)
{
    m_startProblem = forUser;
    return false;
}

bool ZelvoraApplication::openStore()
{
    auto* directories = requirePlugin<AppDirectories>(m_plugins);
    if (!directories) {
        return stopStart(StartProblemTexts::damagedInstallation());
    }
    // Checked before init, so an empty path never reaches the store.
    const QString directory = directories->dataDirectory();
    if (directory.isEmpty()) {
        qCritical().noquote() << "Start stopped: no application data directory";
        return stopStart(StartProblemTexts::noDataFolder());
    }
    // The readings waiting to be sent, the take-overs sent and the reader's discards. Cached
    // lists come back from the service; the queue's states name entries by ids the fresh
    // store does not keep (a refusal is heard again at the next pass).
    const QString queue = QString::fromLatin1(BoxNames::saveBoxName);
    const QString journal = QString::fromLatin1(InFlightJournal::boxName);
    // Set before init, where a damaged store is carried over.
    m_store.salvageOnDamage({queue, journal, QString::fromLatin1(BoxNames::zwUebernahmeBoxName),
                             QString::fromLatin1(QueueLedger::discardBoxName)});
    try {
        m_store.init(directory);
    } catch (const StoreInUseError& error) {
        qCritical().noquote() << "Start stopped:" << error.what();
        // Only the in-use error shows its own text to the user; other store errors get the generic
        // text naming the directory.
        return stopStart(QString::fromUtf8(error.what()));
    } catch (const StoreError& error) {
        // Never deleted: a file that could not be moved aside holds the queued readings.
        qCritical().noquote() << "Start stopped:" << error.what();
        return stopStart(StartProblemTexts::storeNotOpened(directory));
    }
    // Made on every successful open, even with nothing to report, because storeRecoveryNotice()
    // dereferences it unconditionally.
    m_storeRecoveryNotice = new StoreRecoveryNotice(this);
    if (m_store.recovery().happened()) {
        // The reader is told only about the queue and the journal, the boxes that hold readings.
        m_storeRecoveryNotice->report(m_store.recovery().of({queue, journal}));
    }
    return true;
}

bool ZelvoraApplication::recoverInFlightPosts()
{
    try {
        // recover returns how many readings it queued again; zero logs nothing.
        if (const int moved = InFlightJournal::recover(m_store)) {
            qInfo().noquote() << moved << "reading(s) in flight at the last end queued again";
        }
    } catch (const StoreError& error) {
        qCritical().noquote() << "Start stopped:" << error.what();
        // The directory is taken from the store's file path, since openStore's local variable is
        // gone.
        return stopStart(StartProblemTexts::storeNotOpened(QFileInfo(m_store.filePath()).path()));
    }
    return true;
}

void ZelvoraApplication::buildServiceLink()
{
    m_messenger = new Messenger(this);
    // A child of this object; endRequestsInFlight aborts its running replies before teardown.
    m_network = new QNetworkAccessManager(this);
    m_repositoryContext.settings = m_settings;
    m_repositoryContext.network = m_network;
    // Not checked here: start has already stopped when it is missing.
    m_repositoryContext.connectivity = m_plugins.get<Connectivity>();
    // Already loaded: start runs loadPreferences before this.
    m_repositoryContext.preferences = m_preferences;
    m_repositoryContext.store = &m_store;
    m_repositoryContext.messages = m_messenger;
    // Captures the navigation pointer, not this, so the navigation must already exist; start makes
    // it before calling here.
    m_repositoryContext.isZaehlerView = [navigation = m_readingNavigation] {
        return navigation->isZaehlerView();
    };
    // A member, so the address stays valid as long as this object lives.
    m_repositoryContext.resubmission = &m_resubmission;
    m_writeLane = new WriteLane(this);
    m_repositoryContext.writeLane = m_writeLane;
    m_queueLedger = new QueueLedger(m_store, this);
    m_repositoryContext.queueLedger = m_queueLedger;
    // Needs the preferences and the session values that start has made.
    m_authBloc = new AuthBloc(
        *m_preferences, *m_sessionValues, [this] { return makeRepository(); }, this);
    // Repositories reach AuthBloc only through this lambda.
    m_repositoryContext.closeSession = [auth = m_authBloc] {
        auth->closeSession();
    };
}

void ZelvoraApplication::buildShell()
{
    // UrlLauncher is dereferenced unchecked; start has already stopped when it is missing.
    m_consumptionPortal = new ConsumptionPortal(m_settings.consumptionPortalUrl,
                                                *m_plugins.get<UrlLauncher>(), *m_messenger, this);
    m_startScreenState =
        new StartScreenState(*m_sessionValues, Platform::flags(), *m_messenger, this);
    auto* notifications = m_plugins.get<LocalNotifications>();
    auto* timeZone = m_plugins.get<NativeTimeZone>();
    // Off phones, or without either plug-in, the reminder stays nullptr, which readingReminder()
    // passes on.
    if (Platform::flags().isMobile && notifications && timeZone) {
        m_readingReminder = new ReadingReminder(*notifications, *timeZone, this);
    }
}

bool ZelvoraApplication::loadPreferences()
{
    // On phones a missing notifications plug-in stops the start; start supplies the
    // damaged-installation text.
    if (Platform::flags().isMobile) {
        auto* notifications = requirePlugin<LocalNotifications>(m_plugins);
        if (!notifications) {
            return false;
        }
        // Started, not awaited: the start does not wait for the platform's answer.
        m_notificationSubjects = new NotificationSubjects(this);
        prepareNotifications(*notifications, *m_notificationSubjects);
    }
    m_preferences = requirePlugin<PreferencesStore>(m_plugins);
    return m_preferences != nullptr;
}

// Needs a successful start: it dereferences the holders, preferences and AuthBloc that start
// builds.
QQuickWindow* ZelvoraApplication::showRoot()
{
    // The screens are drawn for Material on every platform.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE")) {
        // A style chosen in the environment wins; only an empty variable gets Material.
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // The engine prints nothing itself; the connection below sends each warning to qWarning
    // instead.
    m_engine->setOutputWarningsToStandardError(false);
    // The module's qmldir is compiled into the library, wherever the program runs from.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    connect(m_engine.get(), &QQmlEngine::warnings, this, [](const QList<QQmlError>& warnings) {
        for (const auto& warning : warnings) {
            qWarning().noquote() << warning.toString();
        }
    });
    // The factories and s_shown are set before load, so the QML singletons made while loading find
    // this application.
    makeQmlServices();
    loadSharedData();

    // The stored theme is applied before the first frame.
    m_holders->theme().add({SharedPref(*m_preferences).theme().value_or(AppTheme::darkTheme)});

    // A stored session opens the main shell without a new login; the service is not asked.
    m_authBloc->restoreSession();
    m_engine->load(QUrl(QStringLiteral("qrc:/Zelvora/views/main/ui/Main.qml")));
    const auto roots = m_engine->rootObjects();
    // No root object and a root that is not a window both count as failure.
    auto* window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!window) {
        qCritical().noquote() << "Start stopped: the root screen could not be created";
        // Its false result is dropped; the nullptr return tells the caller.
        stopStart(StartProblemTexts::damagedInstallation());
        return nullptr;
    }
    if (Platform::flags().isWindows) {
        setUpWindowsWindow(window);
    }
    return window;
}

ZelvoraApplication* ZelvoraApplication::s_shown = nullptr;

CameraScanSession* ZelvoraApplication::cameraScanSession()
{
    // Any other scanner plug-in, or none, gets one idle session, made on the first call and
    // reused.
    if (auto* camera = qobject_cast<CameraBarcodeScanner*>(m_plugins.get<BarcodeScanner>())) {
        return camera->session();
    }
    if (!m_idleCameraScan) {
        m_idleCameraScan = new CameraScanSession(this);
    }
    return m_idleCameraScan;
}

void ZelvoraApplication::makeQmlServices()
{
    m_screens = new ScreenFactory(*this, this);
    m_readingScreens = new ReadingScreenFactory(*this, this);
    m_uploadScreens = new UploadScreenFactory(*this, this);
    m_boxScreens = new BoxScreenFactory(*this, this);
    // Set only once all four factories exist.
    s_shown = this;
}

void ZelvoraApplication::loadSharedData()
{
    // Only phones receive files from other applications.
    if (Platform::flags().isDesktop) {
        return;
    }
    auto* receiver = m_plugins.get<ShareReceiver>();
    if (receiver) {
        // Owned by this object; no pointer is kept.
        new SharedFilesLoader(*receiver, m_holders->files(), this);
    }
    // Our own receiver stands in for the phone's share sheet: files named on the command line
    // arrive as one share.
    auto* inProcess = qobject_cast<InProcessShareReceiver*>(receiver);
    // Files named on the command line are handed over only through the in-process receiver; with
    // any other receiver they are ignored.
    const QStringList named = SharedFilesLoader::filesNamedIn(QCoreApplication::arguments());
    if (inProcess && !named.isEmpty()) {
        inProcess->share(named);
    }
}

void ZelvoraApplication::setUpWindowsWindow(QQuickWindow* window)
{
    auto* control = requirePlugin<WindowControl>(m_plugins);
    if (!control) {
        // Without the plug-in the window is shown at the size QML gives it, not resized or
        // centered.
        window->show();
        return;
    }
    // Connected before attach, so a windowReady sent during attach is caught as well.
    connect(control, &WindowControl::windowReady, window, [control] {
        control->setMinimumSize(windowsWindowSize);
        control->setSize(windowsWindowSize);
        control->center();
        control->show();
    });
    control->attach(window);
}

#include "moc_ZelvoraApplication.cpp"
