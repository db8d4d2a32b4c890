#include "LocalStore.h"

#include "store/DamagedStoreCopy.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/OwnerOnlyFiles.h"
#include "store/StoreDatabase.h"
#include "store/StoreError.h"
#include "store/StoreSalvage.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QLockFile>

namespace {
std::unique_ptr<QLockFile> lockStore(const QString& storeFile)
{
    auto lock = std::make_unique<QLockFile>(storeFile + QStringLiteral(".lock"));
    // Only a dead owner's lock is taken over, never one that is merely old: the application
    // may run for days.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        return lock;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock->error() == QLockFile::LockFailedError &&
        !lock->getLockInfo(&pid, &host, &application)) {
        // A lock without an owner was left by a process that died while creating it. Removal
        // fails while a live process still holds it (it keeps a native lock on the file).
        if (lock->removeStaleLockFile() && lock->tryLock(0)) {
            return lock;
        }
    }
    if (lock->error() == QLockFile::LockFailedError) {
        qWarning().noquote() << "Local store" << storeFile << "is in use by process" << pid << "on"
                             << host << "(lock file" << lock->fileName() + ")";
        throw StoreInUseError("Zelvora läuft bereits. Bitte schließen Sie das andere "
                              "Zelvora-Fenster und starten Sie die App dann erneut.");
    }
    throw StoreError("Local store lock " + lock->fileName().toStdString() + " cannot be created");
}
} // namespace

LocalStore::LocalStore() = default;
LocalStore::~LocalStore() = default;

void LocalStore::init(const QString& directory, const QString& vfsName, StoreDatabase::Sync sync)
{
    m_keyedBoxes.clear();
    m_listBoxes.clear();
    m_database.reset();
    m_lock.reset();
    m_recovery = {};
    const QString file = QDir(directory).filePath(fileName);
    // Readings and account data are the user's alone, whatever the umask. SQLite gives the WAL
    // and shared-memory files the mode of the store file; ones left by an earlier run are
    // tightened like the rest.
    if (!OwnerOnlyFiles::ensureDirectory(directory)) {
        throw StoreError("Local store folder " + directory.toStdString() + " cannot be created");
    }
    auto lock = lockStore(file);
    OwnerOnlyFiles::tighten(lock->fileName());
    if (!OwnerOnlyFiles::ensureFile(file)) {
        throw StoreError("Local store " + file.toStdString() + " cannot be created");
    }
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        OwnerOnlyFiles::tighten(file + QLatin1String(companion));
    }
    try {
        m_database = std::make_unique<StoreDatabase>(file, vfsName, sync);
    } catch (const StoreDamagedError& damage) {
        if (m_salvaged.empty()) {
            throw;
        }
        recoverFrom(damage, file, vfsName, sync);
    }
    m_lock = std::move(lock);
}

// Under the lock: no other instance reads the file while it is moved.
void LocalStore::recoverFrom(const StoreDamagedError& damage, const QString& file,
                             const QString& vfsName, StoreDatabase::Sync sync)
{
    qCritical().noquote() << damage.what();
    StoreRecovery recovery;
    recovery.damagedCopy = DamagedStoreCopy::setAside(file, QDateTime::currentDateTime());
    if (recovery.damagedCopy.isEmpty()) {
        // Left where it is rather than lost: the start stops as it would have.
        throw StoreError("Local store " + file.toStdString() +
                         " is damaged and cannot be moved aside");
    }
    qWarning().noquote() << "Local store: the damaged file is kept as" << recovery.damagedCopy
                         << "and a fresh store is made";
    if (!OwnerOnlyFiles::ensureFile(file)) {
        throw StoreError("Local store " + file.toStdString() + " cannot be created");
    }
    m_database = std::make_unique<StoreDatabase>(file, vfsName, sync);
    try {
        StoreSalvage::carryOver(recovery, *this, m_salvaged);
    } catch (...) {
        m_listBoxes.clear();
        m_database.reset();
        throw;
    }
    m_recovery = recovery;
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
