/*
 * Keeps named plug-ins in registration order. Each one is either handed in ready-made or built by
 * its factory on first lookup. The registry owns every plug-in until it is destroyed.
 */
#include "PluginRegistry.h"

#include <algorithm>
#include <utility>

PluginRegistry::~PluginRegistry()
{
    // Later plug-ins may use earlier ones; tear down in reverse order of registration.
    while (!m_entries.empty()) {
        // Popping from the back destroys the most recently registered plug-in first.
        m_entries.pop_back();
    }
}

void PluginRegistry::registerPlugin(const QString& name, std::unique_ptr<QObject> plugin)
{
    put(name, std::move(plugin), nullptr);
}

void PluginRegistry::registerPluginFactory(const QString& name, Factory factory)
{
    put(name, nullptr, std::move(factory));
}

void PluginRegistry::put(const QString& name, std::unique_ptr<QObject> plugin, Factory factory)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& entry) { return entry.name == name; });
    // An existing name keeps its position, and both slots are overwritten, so an object replaces a
    // factory and a factory replaces an object.
    if (it != m_entries.end()) {
        it->plugin = std::move(plugin);
        it->factory = std::move(factory);
        return;
    }
    m_entries.push_back({name, std::move(plugin), std::move(factory)});
}

QStringList PluginRegistry::names() const
{
    QStringList result;
    for (const auto& entry : m_entries) {
        result << entry.name;
    }
    return result;
}

QObject* PluginRegistry::find(const QString& name) const
{
    for (const auto& entry : m_entries) {
        if (entry.name != name) {
            continue;
        }
        if (!entry.plugin && entry.factory) {
            // The factory is cleared before it runs, so it runs at most once. If it returns null,
            // every later lookup of that name returns null too.
            entry.plugin = std::exchange(entry.factory, nullptr)();
        }
        return entry.plugin.get();
    }
    // An unknown name gives null.
    return nullptr;
}
