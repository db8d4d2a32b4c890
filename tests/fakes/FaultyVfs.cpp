/*
 * Counts the writes and syncs passing through to the wrapped VFS and fails the one an armed
 * countdown points at. While locked, it refuses write locks with SQLITE_BUSY.
 */
#include "FaultyVfs.h"

FaultyVfs::FaultyVfs(std::string name) : WrappingVfs(std::move(name)) {}

// Arming resets the call count and the fired flag, so writeCount() and faultFired() refer to this
// arming only.
void FaultyVfs::failWrite(int n, int code)
{
    m_writeCode = code;
    m_writes = 0;
    m_fired = false;
    m_writeCountdown = n;
}

void FaultyVfs::failSync(int n, int code)
{
    m_syncCode = code;
    m_syncs = 0;
    m_fired = false;
    m_syncCountdown = n;
}

void FaultyVfs::setLocked(bool locked)
{
    m_locked = locked;
}

void FaultyVfs::disarm()
{
    m_writeCountdown = 0;
    m_syncCountdown = 0;
    m_locked = false;
}

// The loop decrements only while the value is above zero, retrying with the value
// compare_exchange_weak reloads, so concurrent callers each take a distinct step. The caller that
// moves it from 1 to 0 fires: with failWrite(3), the calls see 3, 2 and 1, and only the third
// fails.
bool FaultyVfs::fires(std::atomic<int>& countdown)
{
    int left = countdown.load();
    while (left > 0 && !countdown.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1) {
        m_fired = true;
        return true;
    }
    return false;
}

int FaultyVfs::write(File& file, const void* data, int amount, sqlite3_int64 offset)
{
    ++m_writes;
    if (fires(m_writeCountdown)) {
        return m_writeCode;
    }
    return WrappingVfs::write(file, data, amount, offset);
}

int FaultyVfs::sync(File& file, int flags)
{
    ++m_syncs;
    if (fires(m_syncCountdown)) {
        return m_syncCode;
    }
    return WrappingVfs::sync(file, flags);
}

int FaultyVfs::lock(File& file, int level)
{
    // Levels above SHARED are refused, while shared locks and unlocking still pass.
    if (m_locked && level > SQLITE_LOCK_SHARED) {
        return SQLITE_BUSY;
    }
    return WrappingVfs::lock(file, level);
}

int FaultyVfs::shmLock(File& file, int offset, int count, int flags)
{
    // In WAL mode the write lock is an exclusive lock on the shared-memory index.
    if (m_locked && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE)) {
        return SQLITE_BUSY;
    }
    return WrappingVfs::shmLock(file, offset, count, flags);
}
