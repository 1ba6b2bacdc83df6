/*
 * Puts a thin SQLite VFS in front of the default one and counts syncs on their way through. The
 * constructor fills the shim once, points counter at itself and registers the shim as default.
 * From then on shimOpen wraps each file that SQLite opens through it, and shimSync reports to
 * synced before passing the sync on; the other calls are plain forwards. The destructor makes the
 * real VFS the default again and clears counter, while real and shim stay valid for connections
 * still using them.
 */
#include "platform/db/store/SyncCounter.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>

namespace
{

// Null while no SyncCounter lives; shimSync tests it, since wrapped files can outlive the counter.
SyncCounter* counter = nullptr;
sqlite3_vfs* real = nullptr;
// Static because SQLite keeps the pointer it is given at registration, and open connections go on
// using it.
sqlite3_vfs shim;

// The shim's file: the real VFS's file follows it in the same allocation.
struct ShimFile {
    // Must stay the first member: SQLite hands back a sqlite3_file pointer, and the casts to
    // ShimFile rely on both having the same address.
    sqlite3_file base;
    sqlite3_file* real;
    bool lockStore;
    bool dirSyncDue; // the unix VFS syncs a journal's folder with its first sync after the open
};

sqlite3_file* inner(sqlite3_file* f)
{
    return reinterpret_cast<ShimFile*>(f)->real;
}

int shimClose(sqlite3_file* f)
{
    sqlite3_file* r = inner(f);
    // A null pMethods means the real file was not opened, so there is nothing to close. No memory
    // is freed, as the real file lies inside SQLite's own allocation.
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int shimRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o)
{
    return inner(f)->pMethods->xRead(inner(f), p, n, o);
}
int shimWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o)
{
    return inner(f)->pMethods->xWrite(inner(f), p, n, o);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
// Reports before the real sync runs, so the count holds attempts, including failed ones. With a
// delay of 5 ms, the first sync of a newly created journal counts 2 and waits 10 ms; its next one
// counts 1 and waits 5 ms.
int shimSync(sqlite3_file* f, int flags)
{
    auto* file = reinterpret_cast<ShimFile*>(f);
    if (counter) {
        counter->synced(file->lockStore);
        if (file->dirSyncDue)
            counter->synced(file->lockStore);
    }
    // Cleared even without a counter, so a later one is not charged for a folder sync already
    // past.
    file->dirSyncDue = false;
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int shimLock(sqlite3_file* f, int level)
{
    return inner(f)->pMethods->xLock(inner(f), level);
}
int shimUnlock(sqlite3_file* f, int level)
{
    return inner(f)->pMethods->xUnlock(inner(f), level);
}
int shimCheckReserved(sqlite3_file* f, int* out)
{
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg)
{
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int shimSectorSize(sqlite3_file* f)
{
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int shimDevice(sqlite3_file* f)
{
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p)
{
    return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, p);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f)
{
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int shimShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
int shimFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p)
{
    return inner(f)->pMethods->xFetch(inner(f), o, n, p);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p)
{
    return inner(f)->pMethods->xUnfetch(inner(f), o, p);
}

// The order is that of the fields in sqlite3_io_methods. Version 3 tells SQLite that the shared
// memory and fetch entries are present, and these forward without checking that the real file has
// them.
const sqlite3_io_methods shimMethods = {3, shimClose, shimRead, shimWrite, shimTruncate, shimSync,
    shimFileSize, shimLock, shimUnlock, shimCheckReserved, shimFileControl, shimSectorSize, shimDevice,
    shimShmMap, shimShmLock, shimShmBarrier, shimShmUnmap, shimFetch, shimUnfetch};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<ShimFile*>(f);
    // The first byte after ShimFile, which exists only because the constructor adds real->szOsFile
    // to the shim's own size.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // SQLite passes a null name for temporary files, which then count as data. The substring match
    // also takes in names with a suffix, such as Sessions.sqlite-journal.
    file->lockStore = name && std::strstr(name, "Sessions.sqlite") != nullptr;
    file->dirSyncDue = (flags & SQLITE_OPEN_CREATE)
        && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL));
    // The real VFS gets its own pointer and its own file, never the shim's, because it may read
    // private data from both.
    const int rc = real->xOpen(real, name, file->real, flags, outFlags);
    // Without methods SQLite does not close the file; with them it closes the real one through ours.
    file->base.pMethods = file->real->pMethods ? &shimMethods : nullptr;
    return rc;
}

// A folder sync asked for by syncDir happens inside the real VFS and does not reach synced.
int shimDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return real->xDelete(real, name, syncDir);
}
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return real->xAccess(real, name, flags, out);
}
int shimFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return real->xFullPathname(real, name, n, out);
}
void* shimDlOpen(sqlite3_vfs*, const char* name)
{
    return real->xDlOpen(real, name);
}
void shimDlError(sqlite3_vfs*, int n, char* out)
{
    real->xDlError(real, n, out);
}
void (*shimDlSym(sqlite3_vfs*, void* h, const char* sym))(void)
{
    return real->xDlSym(real, h, sym);
}
void shimDlClose(sqlite3_vfs*, void* h)
{
    real->xDlClose(real, h);
}
int shimRandomness(sqlite3_vfs*, int n, char* out)
{
    return real->xRandomness(real, n, out);
}
int shimSleep(sqlite3_vfs*, int us)
{
    return real->xSleep(real, us);
}
int shimCurrentTime(sqlite3_vfs*, double* t)
{
    return real->xCurrentTime(real, t);
}
int shimLastError(sqlite3_vfs*, int n, char* out)
{
    return real->xGetLastError(real, n, out);
}
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t)
{
    return real->xCurrentTimeInt64(real, t);
}

} // namespace

SyncCounter::SyncCounter(int dataDelayMs, int lockStoreDelayMs)
    : dataDelayMs_(dataDelayMs)
    , lockStoreDelayMs_(lockStoreDelayMs)
    , thread_(std::this_thread::get_id())
{
    if (!real) {
        // Null asks for the default VFS. This has to come before the shim is registered, or the
        // shim would forward to itself.
        real = sqlite3_vfs_find(nullptr);
        shim = sqlite3_vfs{};
        // Version 2 is what lets SQLite use xCurrentTimeInt64; the system call entries of version
        // 3 are not offered.
        shim.iVersion = 2;
        // SQLite allocates this many bytes per file: if ShimFile takes 24 and the real file 120,
        // it reserves 144.
        shim.szOsFile = int(sizeof(ShimFile)) + real->szOsFile;
        shim.mxPathname = real->mxPathname;
        shim.zName = "verimo-synccount";
        shim.xOpen = shimOpen;
        shim.xDelete = shimDelete;
        shim.xAccess = shimAccess;
        shim.xFullPathname = shimFullPathname;
        shim.xDlOpen = shimDlOpen;
        shim.xDlError = shimDlError;
        shim.xDlSym = shimDlSym;
        shim.xDlClose = shimDlClose;
        shim.xRandomness = shimRandomness;
        shim.xSleep = shimSleep;
        shim.xCurrentTime = shimCurrentTime;
        shim.xGetLastError = shimLastError;
        shim.xCurrentTimeInt64 = shimCurrentTimeInt64;
    }
    counter = this;
    sqlite3_vfs_register(&shim, 1);
}

SyncCounter::~SyncCounter()
{
    // Connections opened meanwhile keep the shim; it only stops counting.
    sqlite3_vfs_register(real, 1);
    counter = nullptr;
}

void SyncCounter::reset()
{
    lockStore_ = 0;
    data_ = 0;
}

void SyncCounter::synced(bool lockStoreFile)
{
    const int delayMs = lockStoreFile ? lockStoreDelayMs_ : dataDelayMs_;
    if (delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    // Checked after the wait, so other threads are slowed as well but leave the counts alone.
    if (std::this_thread::get_id() != thread_)
        return;
    ++(lockStoreFile ? lockStore_ : data_);
}
