#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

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

    // A plug-in registered again under the same name replaces the earlier one in its place.
    void registerPlugin(const QString& name, std::unique_ptr<QObject> plugin);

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
        std::unique_ptr<QObject> plugin;
    };
    std::vector<Entry> m_entries;
};
