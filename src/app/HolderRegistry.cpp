#include "HolderRegistry.h"

#include <QSet>

namespace {
HolderRegistry* currentRegistry = nullptr;
}

bool HolderRegistry::claimQmlName(const QString& name)
{
    static QSet<QString> registered;
    if (registered.contains(name)) {
        return false;
    }
    registered.insert(name);
    return true;
}

HolderRegistry::HolderRegistry(QObject* parent) : QObject(parent)
{
    currentRegistry = this;
}

HolderRegistry::~HolderRegistry()
{
    if (currentRegistry == this) {
        currentRegistry = nullptr;
    }
}

HolderRegistry* HolderRegistry::current()
{
    return currentRegistry;
}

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
