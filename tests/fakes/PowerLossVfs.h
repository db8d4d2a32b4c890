#pragma once

#include "fakes/WrappingVfs.h"

#include <map>
#include <string>
#include <vector>

// A SQLite VFS for tests that can lose power. A write or truncation stays in a buffer (reads
// see it, like the page cache) until an xSync of its file moves it to the real file; losing
// power drops every buffered change, so each file reverts to what it held at its last sync.
// From then on every write, truncation, sync and deletion fails with SQLITE_IOERR, so that
// closing the connections afterwards changes nothing on disk. Open the files again through the
// default VFS to see what survived.
//
// Used from one thread; it must outlive every connection opened through it.
class PowerLossVfs : public WrappingVfs
{
public:
    static constexpr const char* defaultName = "zelvora-power-loss";

    explicit PowerLossVfs(std::string name = defaultName);

    // Loses power at the n-th write, truncation, sync or deletion from now (n = 1: the next
    // one); that call no longer reaches the disk.
    void losePowerAt(int n);
    void losePower();
    bool powerLost() const { return m_powerLost; }

protected:
    int read(File& file, void* buffer, int amount, sqlite3_int64 offset) override;
    int write(File& file, const void* data, int amount, sqlite3_int64 offset) override;
    int truncate(File& file, sqlite3_int64 size) override;
    int sync(File& file, int flags) override;
    int fileSize(File& file, sqlite3_int64* size) override;
    int fetch(File& file, sqlite3_int64 offset, int amount, void** pointer) override;
    int remove(const char* path, int syncDirectory) override;

private:
    // One change not yet synced: bytes written at an offset, or a truncation to `offset`.
    struct Change
    {
        sqlite3_int64 offset;
        std::string bytes;
        bool truncation;
    };

    static bool modelled(const File& file);
    // False once power is lost (this call being the one that lost it).
    bool powered();
    sqlite3_int64 sizeWithChanges(File& file, const std::vector<Change>& changes) const;

    // Unsynced changes by file path: every handle of a file shares them, as a page cache does.
    std::map<std::string, std::vector<Change>> m_unsynced;
    int m_countdown = 0;
    bool m_powerLost = false;
};
