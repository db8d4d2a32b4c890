#include "PluginRegistry.h"

#include <algorithm>

PluginRegistry::~PluginRegistry()
{
    // Later plug-ins may use earlier ones; tear down in reverse order of registration.
    while (!m_entries.empty()) {
        m_entries.pop_back();
    }
}

void PluginRegistry::registerPlugin(const QString& name, std::unique_ptr<QObject> plugin)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& entry) { return entry.name == name; });
    if (it != m_entries.end()) {
        it->plugin = std::move(plugin);
        return;
    }
    m_entries.push_back({name, std::move(plugin)});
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
        if (entry.name == name) {
            return entry.plugin.get();
        }
    }
    return nullptr;
}
