#pragma once

#include "fakes/WrappingVfs.h"

#include <atomic>

// A SQLite VFS for tests that fails chosen writes and syncs, or acts as if another connection
// held the write lock. Open the store through it by name:
//
//     FaultyVfs vfs;
//     store.init(directory, QString::fromStdString(vfs.name()));
//     vfs.failWrite(1);                 // the next write to any of the store's files fails
//     QVERIFY_THROWS_EXCEPTION(StoreError, queue.add(post));
//
// Counting starts when a fault is armed and covers every file opened through this VFS (the
// database, its WAL and journals). Only the armed call fails; the ones after it succeed again,
// as after a disk that was briefly full. writeCount() and syncCount() count the calls since
// the last failWrite() or failSync(): run a save once armed beyond reach to learn how many
// writes it makes, then aim at each of them.
class FaultyVfs : public WrappingVfs
{
public:
    static constexpr const char* defaultName = "zelvora-faulty";

    explicit FaultyVfs(std::string name = defaultName);

    // Fails the n-th xWrite from now (n = 1: the next one) with `code`, for example
    // SQLITE_IOERR_WRITE or SQLITE_FULL.
    void failWrite(int n, int code = SQLITE_IOERR_WRITE);
    // Fails the n-th xSync from now with `code`, for example SQLITE_IOERR_FSYNC or SQLITE_FULL.
    void failSync(int n, int code = SQLITE_IOERR_FSYNC);
    // While locked, every attempt to take a write lock is answered SQLITE_BUSY; readers pass.
    void setLocked(bool locked);
    // Forgets armed faults and the lock.
    void disarm();

    // True once an armed write or sync fault has fired.
    bool faultFired() const { return m_fired; }
    int writeCount() const { return m_writes; }
    int syncCount() const { return m_syncs; }

protected:
    int write(File& file, const void* data, int amount, sqlite3_int64 offset) override;
    int sync(File& file, int flags) override;
    int lock(File& file, int level) override;
    int shmLock(File& file, int offset, int count, int flags) override;

private:
    // True when this call is the armed one.
    bool fires(std::atomic<int>& countdown);

    std::atomic<int> m_writeCountdown{0};
    std::atomic<int> m_syncCountdown{0};
    std::atomic<int> m_writeCode{SQLITE_IOERR_WRITE};
    std::atomic<int> m_syncCode{SQLITE_IOERR_FSYNC};
    std::atomic<int> m_writes{0};
    std::atomic<int> m_syncs{0};
    std::atomic<bool> m_fired{false};
    std::atomic<bool> m_locked{false};
};
