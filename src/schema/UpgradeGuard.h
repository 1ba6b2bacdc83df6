#pragma once

#include <QString>

// Keeps every other copy of the program away while a client's databases are rebuilt and swapped:
// this program registers in the network control folder, takes the upgrade lock there and must be
// the only registered session. The lock ends with the guard (or with this process).
class UpgradeGuard
{
public:
    UpgradeGuard() = default;
    ~UpgradeGuard();
    UpgradeGuard(const UpgradeGuard&) = delete;
    UpgradeGuard& operator=(const UpgradeGuard&) = delete;

    // False after a box that says why the upgrade cannot run now.
    bool acquire();
    bool isHeld() const { return held_; }

private:
    bool held_ = false;
    QString lockFolder_;
};
