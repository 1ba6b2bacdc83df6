#pragma once

#include "platform/db/locks/OwnStoreTurns.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;

// The heartbeat of one registered session, from a thread of its own with its own connection to
// the session list: a long upgrade, a copy or a modal loop of the program does not stop it.
// When the session's entry is gone (another program took it for dead), onLost is called once
// from the beat thread and the beats end. After every beat of a live session afterBeat runs on
// the beat thread with its connection, outside any transaction and outside its turn. Each beat
// takes its turn with the program's other connections to the store (`turns`), and gives way to
// them rather than wait for another workstation meanwhile: a beat refused so comes again next time.
// `committing` (for tests) runs on the beat thread inside the beat's turn and transaction, written
// and not yet committed.
class SessionBeat
{
public:
    SessionBeat(const QString& storeFile, int number, const QString& token, int intervalMs,
        OwnStoreTurns& turns, std::function<void()> onLost, std::function<void(sqlite3*, int)> afterBeat = {},
        std::function<void()> committing = {});
    ~SessionBeat(); // ends the thread
    SessionBeat(const SessionBeat&) = delete;
    SessionBeat& operator=(const SessionBeat&) = delete;

    // Moves the session's beat counter on. False when the entry no longer exists; throws
    // EDatabaseError(Io) when the store cannot be written.
    static bool beat(sqlite3* db, int number, const QString& token);

private:
    void run();
    bool beatOnce();
    bool beatInTransaction();
    void openStore();

    QString storeFile_;
    int number_;
    QString token_;
    int intervalMs_;
    OwnStoreTurns& turns_;
    std::function<void()> onLost_;
    std::function<void(sqlite3*, int)> afterBeat_;
    std::function<void()> committing_;
    sqlite3* db_ = nullptr; // used by the beat thread only
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
