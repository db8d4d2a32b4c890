/*
 * Holds writes and truncations of named files in memory, per path, until that file is synced, and
 * only then applies them to the real file. Reads and sizes show the real file with the pending
 * changes laid over it. Once power is lost, pending changes are dropped and later writes,
 * truncations, syncs and removes fail. A test then sees only what the store had synced.
 */
#include "PowerLossVfs.h"

#include <algorithm>
#include <cstring>

PowerLossVfs::PowerLossVfs(std::string name) : WrappingVfs(std::move(name)) {}

// n counts the calls that need power: losePowerAt(2) lets the next such call pass, and the second
// one finds the power gone and fails.
void PowerLossVfs::losePowerAt(int n)
{
    m_countdown = n;
}

void PowerLossVfs::losePower()
{
    m_powerLost = true;
    m_unsynced.clear();
}

bool PowerLossVfs::powered()
{
    if (!m_powerLost && m_countdown > 0 && --m_countdown == 0) {
        losePower();
    }
    return !m_powerLost;
}

// Replays the changes over the real size in order. Starting from 100 bytes, a 20-byte write at 90
// gives 110, a truncation to 50 gives 50, and then 10 bytes at 60 give 70.
sqlite3_int64 PowerLossVfs::sizeWithChanges(File& file, const std::vector<Change>& changes) const
{
    sqlite3_int64 size = 0;
    file.real->pMethods->xFileSize(file.real, &size);
    for (const Change& change : changes) {
        size = change.truncation
                   ? change.offset
                   : std::max(size, change.offset + sqlite3_int64(change.bytes.size()));
    }
    return size;
}

// Nameless files are temporary ones, deleted on close; they hold nothing that must survive.
bool PowerLossVfs::modelled(const File& file)
{
    return !file.path->empty();
}

int PowerLossVfs::read(File& file, void* buffer, int amount, sqlite3_int64 offset)
{
    const auto it = m_unsynced.find(*file.path);
    if (it == m_unsynced.end()) {
        return WrappingVfs::read(file, buffer, amount, offset);
    }
    // The synced bytes (zero past their end), then every unsynced change on top, in order.
    auto* out = static_cast<char*>(buffer);
    // A short read of the real file is accepted, since pending changes may extend the file past
    // its real end.
    const int rc = WrappingVfs::read(file, buffer, amount, offset);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) {
        return rc;
    }
    const sqlite3_int64 end = offset + amount;
    for (const Change& change : it->second) {
        // A truncation zeroes the read range from its offset on, and writes later in the list can
        // fill it again.
        if (change.truncation) {
            const sqlite3_int64 from = std::max(change.offset, offset);
            if (from < end) {
                std::memset(out + (from - offset), 0, std::size_t(end - from));
            }
            continue;
        }
        const sqlite3_int64 from = std::max(change.offset, offset);
        const sqlite3_int64 to = std::min(change.offset + sqlite3_int64(change.bytes.size()), end);
        if (from < to) {
            std::memcpy(out + (from - offset), change.bytes.data() + (from - change.offset),
                        std::size_t(to - from));
        }
    }
    const sqlite3_int64 size = sizeWithChanges(file, it->second);
    // Past the modelled size the buffer is zeroed and a short read is reported: reading 4096 bytes
    // at 0 from a 1000-byte file zeroes bytes 1000 to 4095.
    if (size < end) {
        const sqlite3_int64 from = std::max(size, offset);
        std::memset(out + (from - offset), 0, std::size_t(end - from));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int PowerLossVfs::write(File& file, const void* data, int amount, sqlite3_int64 offset)
{
    if (!modelled(file)) {
        return WrappingVfs::write(file, data, amount, offset);
    }
    if (!powered()) {
        return SQLITE_IOERR_WRITE;
    }
    m_unsynced[*file.path].push_back(
        {offset, std::string(static_cast<const char*>(data), std::size_t(amount)), false});
    return SQLITE_OK;
}

int PowerLossVfs::truncate(File& file, sqlite3_int64 size)
{
    if (!modelled(file)) {
        return WrappingVfs::truncate(file, size);
    }
    if (!powered()) {
        return SQLITE_IOERR_TRUNCATE;
    }
    m_unsynced[*file.path].push_back({size, {}, true});
    return SQLITE_OK;
}

int PowerLossVfs::sync(File& file, int flags)
{
    if (!modelled(file)) {
        return WrappingVfs::sync(file, flags);
    }
    if (!powered()) {
        return SQLITE_IOERR_FSYNC;
    }
    const auto it = m_unsynced.find(*file.path);
    if (it == m_unsynced.end()) {
        return SQLITE_OK;
    }
    // On the real disk now. The real file is not synced in turn: what is modelled is which
    // writes the store waited for, and the machine running the test does not lose power.
    const std::vector<Change> changes = std::move(it->second);
    m_unsynced.erase(it);
    for (const Change& change : changes) {
        // The replay calls the WrappingVfs versions directly, so the changes reach the real file
        // instead of being buffered again.
        const int rc = change.truncation
                           ? WrappingVfs::truncate(file, change.offset)
                           : WrappingVfs::write(file, change.bytes.data(), int(change.bytes.size()),
                                                change.offset);
        if (rc != SQLITE_OK) {
            return rc;
        }
    }
    return SQLITE_OK;
}

int PowerLossVfs::fileSize(File& file, sqlite3_int64* size)
{
    const auto it = m_unsynced.find(*file.path);
    if (it == m_unsynced.end()) {
        return WrappingVfs::fileSize(file, size);
    }
    *size = sizeWithChanges(file, it->second);
    return SQLITE_OK;
}

int PowerLossVfs::fetch(File&, sqlite3_int64, int, void** pointer)
{
    // A memory map would show the real file without the buffered changes.
    *pointer = nullptr;
    return SQLITE_OK;
}

int PowerLossVfs::remove(const char* path, int syncDirectory)
{
    if (!powered()) {
        return SQLITE_IOERR_DELETE;
    }
    // Pending changes of the deleted file are dropped, so a new file under the same path starts
    // without them.
    m_unsynced.erase(path);
    return WrappingVfs::remove(path, syncDirectory);
}
