#pragma once

#include <atomic>
#include <mutex>

// The program's own connections to the session list (the registry's and its beat thread's) use it
// in turns. Each holds its turn from before it asks SQLite for the file until its transaction has
// ended, so none of them ever meets another's lock: the program never waits for itself as for
// another workstation, nor is refused for it. A thread waiting for its turn waits only for the
// program's own short write; the beat gives way when it would wait for another workstation while
// the program wants its turn (waiting() above zero).
class OwnStoreTurns
{
public:
    // Blocks until no other thread of the program uses the store; a thread takes it again freely.
    void lock();
    void unlock();
    // Threads waiting for their turn now.
    const std::atomic<int>& waiting() const { return waiting_; }

private:
    std::recursive_mutex mutex_;
    std::atomic<int> waiting_{0};
};
