#pragma once

#include <atomic>
#include <thread>

// Counts the file syncs SQLite makes (with the folder syncs of new journals), split between the lock store
// (Sessions.sqlite and its journal) and the databases, and can make each sync wait as a file server's flush
// would: what a road costs on a network folder, for benchmarks and tests. While it lives it is the default of
// the connections opened from then on; connections opened before are not seen. Only the syncs of the thread
// that made it are counted (the heartbeat thread's come at their own times).
class SyncCounter
{
public:
    explicit SyncCounter(int dataDelayMs = 0, int lockStoreDelayMs = 0);
    ~SyncCounter();
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    int lockStore() const { return lockStore_; }
    int data() const { return data_; }
    int total() const { return lockStore_ + data_; }
    void reset();

    // Called by the VFS for each sync; waits the delay.
    void synced(bool lockStoreFile);

private:
    int dataDelayMs_;
    int lockStoreDelayMs_;
    std::thread::id thread_;
    std::atomic<int> lockStore_{0};
    std::atomic<int> data_{0};
};
