/*
 * A holder is built at most once: lookup returns the cached object, or calls the factory
 * registered under its class name with the registry as parent and caches the result.
 */
#include "HolderRegistry.h"

HolderRegistry::HolderRegistry(QObject* parent) : QObject(parent) {}

HolderRegistry::~HolderRegistry() = default;

bool HolderRegistry::isCreated(const QString& name) const
{
    return m_created.count(name) > 0;
}

QObject* HolderRegistry::lookup(const QString& name)
{
    const auto created = m_created.find(name);
    if (created != m_created.end()) {
        return created->second;
    }
    const auto factory = m_factories.find(name);
    Q_ASSERT_X(factory != m_factories.end(), "HolderRegistry", "holder was never registered");
    QObject* holder = factory->second(this);
    m_created.emplace(name, holder);
    return holder;
}
