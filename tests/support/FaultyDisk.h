#pragma once

// The disk under the client's database files (Tables.sqlite and its journal) fails as a test
// makes it: full, its folder read-only, gone with its share, or kept busy by another workstation.
// A layer over SQLite's own file system, made SQLite's default: the files stay real files, and
// every other file (the lock store) is left alone unless a test fails it too.
// FullDrive: the drive full under the lock store as well, as when both lie on one drive.
enum class DiskFault { None, Full, ReadOnlyFolder, Gone, Busy, FullDrive };

// Installs the layer for the connections opened from now on; later calls do nothing.
void InstallFaultyDisk();

// The fault holds while the object lives.
class ScopedDiskFault
{
public:
    explicit ScopedDiskFault(DiskFault fault);
    ~ScopedDiskFault();
    ScopedDiskFault(const ScopedDiskFault&) = delete;
    ScopedDiskFault& operator=(const ScopedDiskFault&) = delete;
};

// The lock store (Sessions.sqlite) on the same failing drive, while the object lives.
class ScopedLockStoreFault
{
public:
    explicit ScopedLockStoreFault(DiskFault fault);
    ~ScopedLockStoreFault();
    ScopedLockStoreFault(const ScopedLockStoreFault&) = delete;
    ScopedLockStoreFault& operator=(const ScopedLockStoreFault&) = delete;
};

// The drive under the client's database files has room for `bytes` more while the object lives:
// a write that would grow them beyond it fails as on a full drive, so a larger write can be
// refused after its first steps were written.
class ScopedDriveRoom
{
public:
    explicit ScopedDriveRoom(long long bytes);
    ~ScopedDriveRoom();
    ScopedDriveRoom(const ScopedDriveRoom&) = delete;
    ScopedDriveRoom& operator=(const ScopedDriveRoom&) = delete;
};

// No file of the process grows beyond `bytes` while the object lives: a write past it fails
// (EFBIG, also for root) instead of ending the program, as a plain file on a full drive.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(unsigned long long bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    unsigned long long saved_ = 0;
    void (*previous_)(int) = nullptr;
};
