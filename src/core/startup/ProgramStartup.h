#pragma once

#include <QString>

// The program's main block: single instance, folders, upgrade of an older client database,
// rights, login, data module, pre-created windows, client activation, message loop and exit.
// Windows and higher subsystems are reached through AppHooks(). Returns the process exit code.
int ProgramStartup();

// Exit codes of the start-up.
enum StartupExit {
    StartupOk = 0,
    StartupSecondInstance = 2,
    StartupNoDataFolder = 3,
    StartupUpgradeFailed = 4,
    StartupNoRights = 5,
    StartupFatal = 6,
    StartupLoginFailed = 7,
    // Started without a graphical session.
    StartupNoDisplay = 8,
    // Another workstation was restoring the client's data.
    StartupClientRestoring = 9,
    // The worker ended the start while another workstation kept the lock store busy.
    StartupLockStoreBusy = 10,
};

// Ends the program at once from anywhere (a failed client switch that cannot go back): during the
// start-up this unwinds to its exit steps, afterwards the process ends.
[[noreturn]] void EndProgramNow(int code);

// Where the single-instance lock lives; empty = the per-user runtime folder (tests set their own).
void SetSingleInstanceFolder(const QString& folder);
