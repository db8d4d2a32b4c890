#pragma once

#include "store/AdapterRegistry.h"
#include "store/StoreDatabase.h"
#include "store/StoreRecovery.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class KeyedBox;
class StoreDamagedError;
class ListBox;
class QLockFile;

// The application's local store: named boxes in one SQLite file in the data directory.
// Boxes are opened on first use and stay open for the run. One process at a time owns the
// store: a lock file beside it keeps a second instance out (two processes would each trust
// their own boxes in memory and overwrite each other's entries).
class LocalStore
{
public:
    static constexpr const char* fileName = "zelvora-store.sqlite";

    LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;
    ~LocalStore();

    // List boxes whose readable entries a damaged file's recovery carries over (the record
    // adapters must be registered by then). Without any, a damaged file stops the open.
    void salvageOnDamage(std::vector<QString> listBoxes) { m_salvaged = std::move(listBoxes); }

    // Throws StoreError naming the file when it cannot be opened, or StoreDamagedError when it
    // is damaged and nothing is to be salvaged; a damaged file is then left exactly as it was.
    // Otherwise a damaged file is moved aside and kept, a fresh store made and the salvaged
    // boxes carried over (see recovery()). When another running process owns the store,
    // StoreInUseError carries a message for the user and the lock file's path goes to the log;
    // a lock left by a process that died is taken over.
    // `vfsName` picks a registered SQLite VFS (tests inject faults that way); empty means
    // SQLite's default. Only a test of the durability promise passes another `sync`.
    void init(const QString& directory, const QString& vfsName = QString(),
              StoreDatabase::Sync sync = StoreDatabase::Sync::Full);
    bool isOpen() const { return m_database != nullptr; }
    QString filePath() const;
    // What the last init() did about a damaged file.
    const StoreRecovery& recovery() const { return m_recovery; }

    void registerAdapter(std::unique_ptr<TypeAdapter> adapter);
    const AdapterRegistry& adapters() const { return m_adapters; }

    // Throws StoreError when the store is not open or a box cannot be read.
    KeyedBox& keyedBox(const QString& name);
    ListBox& listBox(const QString& name);

private:
    StoreDatabase& database();
    void recoverFrom(const StoreDamagedError& damage, const QString& file, const QString& vfsName,
                     StoreDatabase::Sync sync);

    AdapterRegistry m_adapters;
    std::vector<QString> m_salvaged;
    StoreRecovery m_recovery;
    // Released only after the database is closed.
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<StoreDatabase> m_database;
    std::map<QString, std::unique_ptr<KeyedBox>> m_keyedBoxes;
    std::map<QString, std::unique_ptr<ListBox>> m_listBoxes;
};
