/*
 * Puts a thin layer between SQLite and its default file system. Open sorts files by name and gives
 * them the layer's method table; the calls made through it look up the fault set for that kind of
 * file and either return an SQLite error or go on to the real file. The scoped objects switch
 * these shared settings, which takes effect at once on files already open, but a connection opened
 * before InstallFaultyDisk bypasses the layer. The file size limit works without the layer,
 * through the process's own resource limit.
 */
#include "support/FaultyDisk.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

namespace
{

// Atomic, so that a test can switch a fault while a connection works in another thread.
std::atomic<DiskFault> current{DiskFault::None};
std::atomic<DiskFault> storeFault{DiskFault::None};
std::atomic<long long> room{-1}; // -1: the drive's room is not counted
// Null until the layer is installed, which is also how InstallFaultyDisk recognises a repeated
// call.
sqlite3_vfs* below = nullptr;
sqlite3_vfs layer;

enum class Kind { Other, Client, LockStore };

// SQLite allocates szOsFile bytes per file and knows them as a sqlite3_file, so base has to stay
// the first member. The real file's own structure lies directly behind this one, where real()
// finds it.
struct LayerFile {
    sqlite3_file base;
    Kind kind;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

LayerFile* Of(sqlite3_file* f)
{
    return reinterpret_cast<LayerFile*>(f);
}

DiskFault FaultOf(Kind kind)
{
    switch (kind) {
    case Kind::Client:
        return current;
    case Kind::LockStore:
        return storeFault;
    default:
        return DiskFault::None;
    }
}

// FullDrive becomes Full here for both databases, ahead of any fault set for the lock store alone,
// so Write has just Full to test for.
DiskFault FaultOf(sqlite3_file* f)
{
    const Kind kind = Of(f)->kind;
    // A full drive holds the lock store too, as when both lie on one drive.
    if (current.load() == DiskFault::FullDrive && kind != Kind::Other)
        return DiskFault::Full;
    return FaultOf(kind);
}

// Faults are not consulted here: the real handle is released even while the drive counts as gone.
int Close(sqlite3_file* f)
{
    sqlite3_file* real = Of(f)->real();
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}

int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    if (FaultOf(f) == DiskFault::Gone)
        return SQLITE_IOERR_READ;
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xRead(real, buffer, amount, offset);
}

int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    switch (FaultOf(f)) {
    case DiskFault::Full:
        return SQLITE_FULL;
    case DiskFault::Gone:
        return SQLITE_IOERR_WRITE;
    default:
        break;
    }
    sqlite3_file* real = Of(f)->real();
    // Only growth uses up room, shared by both databases and their journals. With 6000 bytes of
    // room, appending 4096 to a file of 8192 leaves 1904, and a second such append gets
    // SQLITE_FULL; overwriting bytes within the file costs nothing.
    if (Of(f)->kind != Kind::Other && room.load() >= 0) {
        sqlite3_int64 size = 0;
        if (real->pMethods->xFileSize(real, &size) != SQLITE_OK)
            return SQLITE_IOERR_WRITE;
        const long long growth = std::max<long long>(0, offset + amount - size);
        if (growth > room.load())
            return SQLITE_FULL;
        room -= growth;
    }
    return real->pMethods->xWrite(real, buffer, amount, offset);
}

// Shrinking a file does not give back room that Write has counted.
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xTruncate(real, size);
}

int Sync(sqlite3_file* f, int flags)
{
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xSync(real, flags);
}

int FileSize(sqlite3_file* f, sqlite3_int64* size)
{
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xFileSize(real, size);
}

int Lock(sqlite3_file* f, int level)
{
    // Another workstation writes: every lock beyond reading is refused.
    if (FaultOf(f) == DiskFault::Busy && level > SQLITE_LOCK_SHARED)
        return SQLITE_BUSY;
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xLock(real, level);
}

int Unlock(sqlite3_file* f, int level)
{
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xUnlock(real, level);
}

int CheckReservedLock(sqlite3_file* f, int* out)
{
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xCheckReservedLock(real, out);
}

int FileControl(sqlite3_file* f, int op, void* arg)
{
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xFileControl(real, op, arg);
}

int SectorSize(sqlite3_file* f)
{
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xSectorSize(real);
}

int DeviceCharacteristics(sqlite3_file* f)
{
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xDeviceCharacteristics(real);
}

// Version 1: no shared memory and no memory mapping, which the rollback journal does not need.
const sqlite3_io_methods kMethods
    = {1, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
        SectorSize, DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    LayerFile* file = Of(f);
    // SQLite calls xClose after a failed open if pMethods is set, so both are cleared before any
    // early return.
    file->base.pMethods = nullptr;
    file->real()->pMethods = nullptr;
    // The search matches part of the path, so "Tables.sqlite-journal" is a Client file like its
    // database. SQLite passes a null name for temporary files.
    file->kind = !name                                    ? Kind::Other
        : std::strstr(name, "Tables.sqlite") != nullptr   ? Kind::Client
        : std::strstr(name, "Sessions.sqlite") != nullptr ? Kind::LockStore
                                                          : Kind::Other;
    if (file->kind != Kind::Other && (flags & SQLITE_OPEN_MAIN_JOURNAL)) {
        // The journal comes first in every write: a folder that refuses it refuses the write.
        if (FaultOf(file->kind) == DiskFault::ReadOnlyFolder)
            return SQLITE_READONLY_DIRECTORY;
        if (FaultOf(file->kind) == DiskFault::Gone)
            return SQLITE_CANTOPEN;
    }
    // The main database file still opens while the drive is gone; its reads and writes are what
    // fail.
    const int rc = below->xOpen(below, name, file->real(), flags, outFlags);
    if (rc == SQLITE_OK)
        file->base.pMethods = &kMethods;
    else if (file->real()->pMethods)
        file->base.pMethods = &kMethods; // SQLite closes it
    return rc;
}

} // namespace

void InstallFaultyDisk()
{
    if (below)
        return;
    sqlite3_initialize();
    // Has to be looked up before the layer is registered as default: afterwards the lookup would
    // return the layer, and Open would call itself without end.
    below = sqlite3_vfs_find(nullptr);
    // The copy keeps the default's other functions, such as deleting files and checking for them.
    // The size grows to hold both file structures.
    layer = *below;
    layer.zName = "faultydisk";
    layer.szOsFile = int(sizeof(LayerFile)) + below->szOsFile;
    layer.xOpen = Open;
    layer.pNext = nullptr;
    sqlite3_vfs_register(&layer, 1);
}

ScopedDiskFault::ScopedDiskFault(DiskFault fault)
{
    current = fault;
}

// Goes back to None, not to an earlier fault, so two of these objects must not overlap.
ScopedDiskFault::~ScopedDiskFault()
{
    current = DiskFault::None;
}

ScopedDriveRoom::ScopedDriveRoom(long long bytes)
{
    room = bytes;
}

ScopedDriveRoom::~ScopedDriveRoom()
{
    room = -1;
}

ScopedLockStoreFault::ScopedLockStoreFault(DiskFault fault)
{
    storeFault = fault;
}

ScopedLockStoreFault::~ScopedLockStoreFault()
{
    storeFault = DiskFault::None;
}

ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long long bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    saved_ = limit.rlim_cur;
    // Ignored before the limit drops, because the default action of SIGXFSZ ends the process.
    // Lowering the soft limit alone lets the destructor raise it again without special rights.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(saved_);
    // The limit is raised before the old signal handler returns, so no write meets the low limit
    // with the signal active.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous_);
}
