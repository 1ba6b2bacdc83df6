#pragma once

#include <QString>

#include <memory>

class LockManager;
class SessionRegistry;

// Keeps every other copy of the program away while a client's databases are rebuilt and swapped:
// the upgrade has its own entry in the session list of the network control folder, holds the
// upgrade lock there and must be the only session listed. The lock ends with the guard (or with
// this process).
//
// The program's usual entry is set aside meanwhile and taken up again afterwards: the work
// folders are private to the upgrade, so their many table opens need no entries in the shared
// lock list (each would be a write to it).
class UpgradeGuard
{
public:
    UpgradeGuard();
    ~UpgradeGuard();
    UpgradeGuard(const UpgradeGuard&) = delete;
    UpgradeGuard& operator=(const UpgradeGuard&) = delete;

    // False after a box that says why the upgrade cannot run now.
    bool acquire();
    bool isHeld() const { return held_; }

private:
    void release();

    bool held_ = false;
    QString lockFolder_;
    std::unique_ptr<SessionRegistry> registry_;
    std::unique_ptr<LockManager> locks_;
    // The program's usual entry, taken up again at the end.
    bool resumeShared_ = false;
    QString sharedNetDir_;
    QString sharedUser_;
};
