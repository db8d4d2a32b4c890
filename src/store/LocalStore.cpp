/*
 * Owns the one StoreDatabase and hands out named keyed and list boxes that share it and the
 * adapter registry. init opens the store file in the given directory and drops every box opened
 * before. Until init has run, each box lookup throws StoreError, because database() throws when no
 * database is open.
 */
#include "LocalStore.h"

#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/StoreDatabase.h"
#include "store/StoreError.h"

#include <QDir>

LocalStore::LocalStore() = default;
LocalStore::~LocalStore() = default;

void LocalStore::init(const QString& directory)
{
    // Boxes are dropped before the database is replaced, so no box built on the previous database
    // remains.
    m_keyedBoxes.clear();
    m_listBoxes.clear();
    m_database = std::make_unique<StoreDatabase>(QDir(directory).filePath(fileName));
}

QString LocalStore::filePath() const
{
    return m_database ? m_database->filePath() : QString();
}

void LocalStore::registerAdapter(std::unique_ptr<TypeAdapter> adapter)
{
    m_adapters.registerAdapter(std::move(adapter));
}

StoreDatabase& LocalStore::database()
{
    if (!m_database) {
        throw StoreError("Local store used before it was opened");
    }
    return *m_database;
}

KeyedBox& LocalStore::keyedBox(const QString& name)
{
    // operator[] inserts an empty slot first. If the KeyedBox constructor throws, that null slot
    // stays in the map and the next call tries again.
    auto& box = m_keyedBoxes[name];
    if (!box) {
        box = std::make_unique<KeyedBox>(name, database(), m_adapters);
    }
    return *box;
}

ListBox& LocalStore::listBox(const QString& name)
{
    auto it = m_listBoxes.find(name);
    if (it == m_listBoxes.end()) {
        // Constructed first so that a box that cannot be read is not remembered as open.
        auto box = std::make_unique<ListBox>(name, database(), m_adapters);
        it = m_listBoxes.emplace(name, std::move(box)).first;
    }
    return *it->second;
}
