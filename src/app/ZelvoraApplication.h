#pragma once

#include "api/RepositoryContext.h"
#include "api/ResubmissionGate.h"
#include "store/LocalStore.h"

#include <QObject>

#include <memory>

class AppGlobals;
class AuthBloc;
class HolderRegistry;
class Messenger;
class QNetworkAccessManager;
class Repository;
class WriteLane;
class PluginRegistry;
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

    // Store, record layouts, preferences (and notifications on phones), holders. False, with
    // a log line, when the start must stop.
    bool start();
    // Loads the root screen; nullptr, with a log line, when it cannot be created.
    QQuickWindow* showRoot();

    PluginRegistry& plugins() { return m_plugins; }
    LocalStore& store() { return m_store; }
    HolderRegistry& holders() { return *m_holders; }
    AppGlobals& globals() { return *m_globals; }
    AuthBloc& authBloc() { return *m_authBloc; }
    Messenger& messenger() { return *m_messenger; }
    const RepositoryContext& repositoryContext() const { return m_repositoryContext; }
    // A fresh API client, as every screen and state machine uses one.
    std::unique_ptr<Repository> makeRepository() const;

private:
    bool openStore();
    bool loadPreferences();
    bool recoverInFlightPosts();
    void buildServiceLink();
    void setUpWindowsWindow(QQuickWindow* window);

    PluginRegistry& m_plugins;
    ServiceSettings m_settings;
    LocalStore m_store;
    ResubmissionGate m_resubmission;
    WriteLane* m_writeLane = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    AuthBloc* m_authBloc = nullptr;
    Messenger* m_messenger = nullptr;
    RepositoryContext m_repositoryContext;
    HolderRegistry* m_holders = nullptr;
    AppGlobals* m_globals = nullptr;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
