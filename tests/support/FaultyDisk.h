#pragma once

// The disk under the client's database files (Tables.sqlite and its journal) fails as a test
// makes it: full, its folder read-only, gone with its share, or kept busy by another workstation.
// A layer over SQLite's own file system, made SQLite's default: the files stay real files, and
// every other file (the lock store) is left alone.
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
