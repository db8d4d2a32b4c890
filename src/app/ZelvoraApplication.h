#pragma once

#include "store/LocalStore.h"

#include <QObject>

#include <memory>

class AppGlobals;
class HolderRegistry;
class PluginRegistry;
class QQmlApplicationEngine;
class QQuickWindow;

// The composition root: builds every application-wide service from the host's plug-ins, in
// the fixed start-up order, and shows the root screen.
class ZelvoraApplication : public QObject
{
    Q_OBJECT
public:
    explicit ZelvoraApplication(PluginRegistry& plugins, QObject* parent = nullptr);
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

private:
    bool openStore();
    bool loadPreferences();
    void setUpWindowsWindow(QQuickWindow* window);

    PluginRegistry& m_plugins;
    LocalStore m_store;
    HolderRegistry* m_holders = nullptr;
    AppGlobals* m_globals = nullptr;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
