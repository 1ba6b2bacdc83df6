#pragma once

// Another workstation writing the database files, as a commit held up on a slow file server is:
// this test binary again, running only the peer test `filter`, which calls ServeFileWriter.
#include "platform/db/store/SyncCounter.h"
#include "support/PeerProcess.h"

#include <QString>

#include <sqlite3.h>

#include <chrono>
#include <iostream>
#include <map>
#include <string>
#include <thread>

class FileWriterPeer : public PeerProcess
{
public:
    static constexpr const char* Env = "VERIMO_FILE_WRITER_PEER";

    // Each sync of a database the peer makes waits `syncMs`.
    FileWriterPeer(const QString& filter, int syncMs = 0)
        : PeerProcess(Env, QString::number(syncMs), filter)
    {
    }
    static bool isPeer() { return !qEnvironmentVariableIsEmpty(Env); }
};

// The peer's side. "hold <file>" begins a write transaction on the file that changes it and keeps
// it (other programs read on, their writes wait); "lock <file>" keeps the file as a commit does
// (their reads wait too); "commit <file>" commits; "wait <ms>" lets the time pass, so that a test
// that works on meanwhile has the commit come later; each answers "PEER OK" ("PEER ERR" on failure).
inline void ServeFileWriter()
{
    SyncCounter slowSyncs(qEnvironmentVariableIntValue(FileWriterPeer::Env));
    std::map<std::string, sqlite3*> held;
    std::cout << "PEER READY" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string cmd = line.substr(0, line.find(' '));
        const std::string file = line.substr(line.find(' ') + 1);
        if (cmd == "quit")
            break;
        int rc = SQLITE_OK;
        if (cmd == "hold" || cmd == "lock") {
            sqlite3* db = nullptr;
            rc = sqlite3_open(file.c_str(), &db);
            if (rc == SQLITE_OK)
                rc = sqlite3_exec(db,
                    cmd == "hold" ? "BEGIN IMMEDIATE; PRAGMA user_version = 7" : "BEGIN EXCLUSIVE", nullptr,
                    nullptr, nullptr);
            held[file] = db;
        } else if (cmd == "wait") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(file)));
        } else if (cmd == "commit" && held.count(file)) {
            rc = sqlite3_exec(held[file], "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(held[file]);
            held.erase(file);
        }
        std::cout << (rc == SQLITE_OK ? "PEER OK" : "PEER ERR") << std::endl;
    }
    for (auto& [file, db] : held)
        sqlite3_close(db);
}
