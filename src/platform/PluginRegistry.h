#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The host registers the platform plug-ins by name; the application reaches the operating
// system only through them, so tests can register fakes in their place.
class PluginRegistry
{
public:
    PluginRegistry() = default;
    PluginRegistry(const PluginRegistry&) = delete;
    PluginRegistry& operator=(const PluginRegistry&) = delete;
    ~PluginRegistry();

    using Factory = std::function<std::unique_ptr<QObject>()>;

    // A plug-in registered again under the same name replaces the earlier one in its place.
    void registerPlugin(const QString& name, std::unique_ptr<QObject> plugin);
    // For a plug-in whose making asks the system (the Bluetooth adapter): made on its first
    // lookup, so the start never waits for it.
    void registerPluginFactory(const QString& name, Factory factory);

    QStringList names() const;
    QObject* find(const QString& name) const;

    // Looks a plug-in up by the interface's own name, e.g. get<Connectivity>().
    template <class Interface> Interface* get() const
    {
        return qobject_cast<Interface*>(find(QString::fromLatin1(Interface::pluginName)));
    }

private:
    struct Entry
    {
        QString name;
        mutable std::unique_ptr<QObject> plugin;
        mutable Factory factory;
    };
    void put(const QString& name, std::unique_ptr<QObject> plugin, Factory factory);

    std::vector<Entry> m_entries;
};
