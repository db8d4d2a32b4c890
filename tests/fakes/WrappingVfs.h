#pragma once

#include <sqlite3.h>
#include <string>

// A SQLite VFS under its own name that hands every call to the default VFS. Test VFSs derive
// from it and override the calls they change. It is registered for as long as the object
// lives (never as the default), so it must outlive every connection opened through it.
class WrappingVfs
{
public:
    explicit WrappingVfs(std::string name);
    WrappingVfs(const WrappingVfs&) = delete;
    WrappingVfs& operator=(const WrappingVfs&) = delete;
    virtual ~WrappingVfs();

    const std::string& name() const { return m_name; }

protected:
    // One file opened through this VFS; `real` is the default VFS's file behind it.
    struct File
    {
        sqlite3_file base;
        WrappingVfs* vfs;
        sqlite3_file* real;
        std::string* path;
    };

    virtual int read(File& file, void* buffer, int amount, sqlite3_int64 offset);
    virtual int write(File& file, const void* data, int amount, sqlite3_int64 offset);
    virtual int truncate(File& file, sqlite3_int64 size);
    virtual int sync(File& file, int flags);
    virtual int fileSize(File& file, sqlite3_int64* size);
    virtual int lock(File& file, int level);
    virtual int shmLock(File& file, int offset, int count, int flags);
    virtual int fetch(File& file, sqlite3_int64 offset, int amount, void** pointer);
    virtual int remove(const char* path, int syncDirectory);

    sqlite3_vfs* realVfs() const { return m_real; }

private:
    // The real file lives in the same allocation, right after ours.
    static constexpr int realFileOffset = int((sizeof(File) + 7) / 8 * 8);
    static const sqlite3_io_methods s_methods;

    static sqlite3_file* realFile(sqlite3_file* file)
    {
        return reinterpret_cast<File*>(file)->real;
    }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags);
    static int close(sqlite3_file* file);

    std::string m_name;
    sqlite3_vfs* m_real;
    sqlite3_vfs m_vfs{};
};
