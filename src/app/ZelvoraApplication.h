#pragma once

#include "app/ApplicationHolders.h"
#include "service/RepositoryContext.h"
#include "service/ResubmissionGate.h"
#include "store/LocalStore.h"
#include "views/login/bloc/UpdateLinks.h"

#include <QObject>

#include <memory>

class AuthBloc;
class CameraScanSession;
class Connectivity;
class BoxScreenFactory;
class ConsumptionPortal;
class Messenger;
class NotificationSubjects;
class QNetworkAccessManager;
class QueueLedger;
class ResubmissionScheduler;
class Repository;
class WriteLane;
class PlatformFacts;
class PluginRegistry;
class PreferencesStore;
class ReadingNavigation;
class SessionValues;
class ReadingReminder;
class ReadingScreenFactory;
class ScreenFactory;
class StartScreenState;
class StoreRecoveryNotice;
class UploadScreenFactory;
class QQmlApplicationEngine;
class QQuickWindow;

// The composition root: builds every application-wide service from the host's plug-ins, in
// the fixed start-up order, and shows the root screen.
class ZelvoraApplication : public QObject
{
    Q_OBJECT
public:
    ZelvoraApplication(PluginRegistry& plugins, ServiceSettings settings,
                       QObject* parent = nullptr);
    ~ZelvoraApplication() override;

    // Record layouts, store, preferences (and notifications on phones), holders. False, with
    // a log line and startProblem(), when the start must stop.
    bool start();
    // Loads the root screen; nullptr, with a log line and startProblem(), when it cannot be
    // created.
    QQuickWindow* showRoot();
    // Why the start stopped, in words for the user; empty while it has not.
    const QString& startProblem() const { return m_startProblem; }

    PluginRegistry& plugins() { return m_plugins; }
    LocalStore& store() { return m_store; }
    const ApplicationHolders& holders() const { return *m_holders; }
    PlatformFacts& platformFacts() { return *m_platformFacts; }
    SessionValues& sessionValues() { return *m_sessionValues; }
    ReadingNavigation& readingNavigation() { return *m_readingNavigation; }
    AuthBloc& authBloc() { return *m_authBloc; }
    Messenger& messenger() { return *m_messenger; }
    ConsumptionPortal& consumptionPortal() { return *m_consumptionPortal; }
    // The one shell of the run; every new shell screen starts it over.
    StartScreenState& startScreenState() { return *m_startScreenState; }
    // nullptr where the reminder is not offered (only phones have it).
    ReadingReminder* readingReminder() { return m_readingReminder; }
    const RepositoryContext& repositoryContext() const { return m_repositoryContext; }
    // What happened to each queued reading; the queue view and the reading lists show it.
    QueueLedger& queueLedger() { return *m_queueLedger; }
    // What the reader is told about a damaged store made anew at this start.
    StoreRecoveryNotice& storeRecoveryNotice() { return *m_storeRecoveryNotice; }
    // A fresh API client, as every screen and state machine uses one.
    std::unique_ptr<Repository> makeRepository() const;
    const ServiceSettings& settings() const { return m_settings; }
    // What the screens reach by name; made when the root is shown.
    ScreenFactory& screens() { return *m_screens; }
    ReadingScreenFactory& readingScreens() { return *m_readingScreens; }
    UploadScreenFactory& uploadScreens() { return *m_uploadScreens; }
    BoxScreenFactory& boxScreens() { return *m_boxScreens; }
    // The camera scanner's session; one that never becomes active where no camera scans.
    CameraScanSession* cameraScanSession();
    UpdateLinks updateLinks() const;

    // The application whose root was shown last; QML singletons are served from it.
    static ZelvoraApplication* shown() { return s_shown; }

private:
    void makeQmlServices();
    void loadSharedData();
    bool openStore();
    bool stopStart(const QString& forUser);
    bool loadPreferences();
    bool recoverInFlightPosts();
    void buildServiceLink();
    void buildShell();
    // Passes that nobody asks for: network back, foreground, login, and a timer.
    void buildAutomaticResubmission(Connectivity& connectivity);
    void setUpWindowsWindow(QQuickWindow* window);
    // Lets every request still on its way end now, unanswered.
    void endRequestsInFlight();

    PluginRegistry& m_plugins;
    ServiceSettings m_settings;
    LocalStore m_store;
    // The host's store, loaded at start; every holder is given it.
    PreferencesStore* m_preferences = nullptr;
    ResubmissionGate m_resubmission;
    WriteLane* m_writeLane = nullptr;
    QueueLedger* m_queueLedger = nullptr;
    ResubmissionScheduler* m_resubmissionScheduler = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    AuthBloc* m_authBloc = nullptr;
    Messenger* m_messenger = nullptr;
    RepositoryContext m_repositoryContext;
    std::unique_ptr<ApplicationHolders> m_holders;
    PlatformFacts* m_platformFacts = nullptr;
    SessionValues* m_sessionValues = nullptr;
    ReadingNavigation* m_readingNavigation = nullptr;
    ScreenFactory* m_screens = nullptr;
    ReadingScreenFactory* m_readingScreens = nullptr;
    UploadScreenFactory* m_uploadScreens = nullptr;
    BoxScreenFactory* m_boxScreens = nullptr;
    CameraScanSession* m_idleCameraScan = nullptr;
    NotificationSubjects* m_notificationSubjects = nullptr;
    ConsumptionPortal* m_consumptionPortal = nullptr;
    StartScreenState* m_startScreenState = nullptr;
    ReadingReminder* m_readingReminder = nullptr;
    StoreRecoveryNotice* m_storeRecoveryNotice = nullptr;
    QString m_startProblem;
    static ZelvoraApplication* s_shown;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
