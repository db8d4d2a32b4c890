/*
 * Builds a SQLite VFS that forwards to the default VFS, with a file layout that lets derived
 * classes intercept chosen calls. The constructor fills an sqlite3_vfs whose pAppData points back
 * at this object and registers it. open places the default VFS's file in the same buffer SQLite
 * allocates, after the File header, and installs s_methods only once the real open succeeds. The
 * io-method table turns each sqlite3_file back into a File and either calls a virtual on its owner
 * or goes straight to the real file's methods. close frees the path string and closes the real
 * file.
 */
#include "WrappingVfs.h"

#include <stdexcept>

// The io methods of every wrapped file: the overridable ones go through the owner, the rest
// straight to the real file.
const sqlite3_io_methods WrappingVfs::s_methods = {
    3,
    &WrappingVfs::close,
    [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
        // The cast holds because File begins with its sqlite3_file, so the pointer SQLite passes
        // is the File that open filled in.
        auto* file = reinterpret_cast<File*>(f);
        return file->vfs->read(*file, buffer, amount, offset);
    },
    [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        auto* file = reinterpret_cast<File*>(f);
        return file->vfs->write(*file, data, amount, offset);
    },
    [](sqlite3_file* f, sqlite3_int64 size) {
        auto* file = reinterpret_cast<File*>(f);
        return file->vfs->truncate(*file, size);
    },
    [](sqlite3_file* f, int flags) {
        auto* file = reinterpret_cast<File*>(f);
        return file->vfs->sync(*file, flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) {
        auto* file = reinterpret_cast<File*>(f);
        return file->vfs->fileSize(*file, size);
    },
    [](sqlite3_file* f, int level) {
        auto* file = reinterpret_cast<File*>(f);
        // Locking goes through the owner, but unlocking and the reserved-lock check go straight to
        // the real file.
        return file->vfs->lock(*file, level);
    },
    [](sqlite3_file* f, int level) { return realFile(f)->pMethods->xUnlock(realFile(f), level); },
    [](sqlite3_file* f, int* reserved) {
        return realFile(f)->pMethods->xCheckReservedLock(realFile(f), reserved);
    },
    [](sqlite3_file* f, int op, void* argument) {
        return realFile(f)->pMethods->xFileControl(realFile(f), op, argument);
    },
    [](sqlite3_file* f) { return realFile(f)->pMethods->xSectorSize(realFile(f)); },
    [](sqlite3_file* f) { return realFile(f)->pMethods->xDeviceCharacteristics(realFile(f)); },
    [](sqlite3_file* f, int page, int pageSize, int extend, void volatile** memory) {
        return realFile(f)->pMethods->xShmMap(realFile(f), page, pageSize, extend, memory);
    },
    [](sqlite3_file* f, int offset, int count, int flags) {
        auto* file = reinterpret_cast<File*>(f);
        // Shared-memory locks are overridable; mapping, barrier and unmapping always reach the
        // real file directly.
        return file->vfs->shmLock(*file, offset, count, flags);
    },
    [](sqlite3_file* f) { realFile(f)->pMethods->xShmBarrier(realFile(f)); },
    [](sqlite3_file* f, int deleteFlag) {
        return realFile(f)->pMethods->xShmUnmap(realFile(f), deleteFlag);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** pointer) {
        // Fetch goes through the owner so a derived VFS can refuse memory mapping and force reads
        // through read.
        auto* file = reinterpret_cast<File*>(f);
        return file->vfs->fetch(*file, offset, amount, pointer);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* pointer) {
        const sqlite3_io_methods* real = realFile(f)->pMethods;
        // A real file whose io methods are older than version 3 has no xUnfetch, and fetch then
        // hands out only null pointers, so there is nothing to release.
        return real->iVersion < 3 ? SQLITE_OK : real->xUnfetch(realFile(f), offset, pointer);
    },
};

WrappingVfs::WrappingVfs(std::string name)
    : m_name(std::move(name)), m_real(sqlite3_vfs_find(nullptr))
{
    // Version 2 covers xCurrentTimeInt64, set below; the zeroed version 3 system-call hooks are
    // never read.
    m_vfs.iVersion = 2;
    // SQLite allocates szOsFile bytes per open file: the File header rounded up to 8 bytes, then
    // the default VFS's own file. On a 64-bit build File is four pointers, 32 bytes, so a default
    // szOsFile of 120 would give 152.
    m_vfs.szOsFile = realFileOffset + m_real->szOsFile;
    m_vfs.mxPathname = m_real->mxPathname;
    // zName points into m_name, so the name must stay unchanged while the VFS is registered.
    m_vfs.zName = m_name.c_str();
    // Each static callback below finds this object again through pAppData.
    m_vfs.pAppData = this;
    m_vfs.xOpen = &WrappingVfs::open;
    m_vfs.xDelete = [](sqlite3_vfs* vfs, const char* path, int syncDirectory) {
        return static_cast<WrappingVfs*>(vfs->pAppData)->remove(path, syncDirectory);
    };
    m_vfs.xAccess = [](sqlite3_vfs* vfs, const char* path, int flags, int* result) {
        sqlite3_vfs* real = static_cast<WrappingVfs*>(vfs->pAppData)->m_real;
        return real->xAccess(real, path, flags, result);
    };
    m_vfs.xFullPathname = [](sqlite3_vfs* vfs, const char* path, int size, char* out) {
        sqlite3_vfs* real = static_cast<WrappingVfs*>(vfs->pAppData)->m_real;
        return real->xFullPathname(real, path, size, out);
    };
    m_vfs.xRandomness = [](sqlite3_vfs* vfs, int size, char* out) {
        sqlite3_vfs* real = static_cast<WrappingVfs*>(vfs->pAppData)->m_real;
        return real->xRandomness(real, size, out);
    };
    m_vfs.xSleep = [](sqlite3_vfs* vfs, int microseconds) {
        sqlite3_vfs* real = static_cast<WrappingVfs*>(vfs->pAppData)->m_real;
        return real->xSleep(real, microseconds);
    };
    m_vfs.xCurrentTime = [](sqlite3_vfs* vfs, double* now) {
        sqlite3_vfs* real = static_cast<WrappingVfs*>(vfs->pAppData)->m_real;
        return real->xCurrentTime(real, now);
    };
    m_vfs.xGetLastError = [](sqlite3_vfs* vfs, int size, char* out) {
        sqlite3_vfs* real = static_cast<WrappingVfs*>(vfs->pAppData)->m_real;
        return real->xGetLastError(real, size, out);
    };
    m_vfs.xCurrentTimeInt64 = [](sqlite3_vfs* vfs, sqlite3_int64* now) {
        sqlite3_vfs* real = static_cast<WrappingVfs*>(vfs->pAppData)->m_real;
        return real->xCurrentTimeInt64(real, now);
    };
    // The 0 registers it without making it the default. Throwing here means the destructor never
    // runs for a VFS that was never registered.
    if (sqlite3_vfs_register(&m_vfs, 0) != SQLITE_OK) {
        throw std::runtime_error("cannot register VFS " + m_name);
    }
}

WrappingVfs::~WrappingVfs()
{
    // After this, SQLite can no longer find the VFS by name once m_vfs and m_name are destroyed.
    sqlite3_vfs_unregister(&m_vfs);
}

int WrappingVfs::open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags,
                      int* outFlags)
{
    auto* self = static_cast<WrappingVfs*>(vfs->pAppData);
    auto* file = reinterpret_cast<File*>(f);
    // pMethods stays null until the real open succeeds, so SQLite does not call xClose on a file
    // that failed to open.
    file->base.pMethods = nullptr;
    file->vfs = self;
    // The real file sits realFileOffset bytes into the same buffer, past the padded File header.
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + realFileOffset);
    const int rc = self->m_real->xOpen(self->m_real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // The default VFS may have set its own methods before failing. Closing it here releases
        // what it holds, since SQLite will not close this file.
        if (file->real->pMethods) {
            file->real->pMethods->xClose(file->real);
        }
        return rc;
    }
    // A null name, as SQLite passes for temporary files, is stored as an empty string. The string
    // is owned by this file and freed in close.
    file->path = new std::string(name ? name : "");
    file->base.pMethods = &s_methods;
    return SQLITE_OK;
}

int WrappingVfs::close(sqlite3_file* f)
{
    auto* file = reinterpret_cast<File*>(f);
    // With the pointer cleared, a repeated close deletes nothing twice.
    delete file->path;
    file->path = nullptr;
    return file->real->pMethods->xClose(file->real);
}

int WrappingVfs::read(File& file, void* buffer, int amount, sqlite3_int64 offset)
{
    return file.real->pMethods->xRead(file.real, buffer, amount, offset);
}

int WrappingVfs::write(File& file, const void* data, int amount, sqlite3_int64 offset)
{
    return file.real->pMethods->xWrite(file.real, data, amount, offset);
}

int WrappingVfs::truncate(File& file, sqlite3_int64 size)
{
    return file.real->pMethods->xTruncate(file.real, size);
}

int WrappingVfs::sync(File& file, int flags)
{
    return file.real->pMethods->xSync(file.real, flags);
}

int WrappingVfs::fileSize(File& file, sqlite3_int64* size)
{
    return file.real->pMethods->xFileSize(file.real, size);
}

int WrappingVfs::lock(File& file, int level)
{
    return file.real->pMethods->xLock(file.real, level);
}

int WrappingVfs::shmLock(File& file, int offset, int count, int flags)
{
    return file.real->pMethods->xShmLock(file.real, offset, count, flags);
}

int WrappingVfs::fetch(File& file, sqlite3_int64 offset, int amount, void** pointer)
{
    // With no xFetch in the real file, a null pointer with SQLITE_OK makes SQLite read the page
    // through xRead instead.
    if (file.real->pMethods->iVersion < 3) {
        *pointer = nullptr;
        return SQLITE_OK;
    }
    return file.real->pMethods->xFetch(file.real, offset, amount, pointer);
}

// Deletion works by path through the default VFS, not through an open file.
int WrappingVfs::remove(const char* path, int syncDirectory)
{
    return m_real->xDelete(m_real, path, syncDirectory);
}
