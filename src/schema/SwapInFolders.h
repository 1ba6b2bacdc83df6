#pragma once

#include <QList>
#include <QString>

// One client folder and the rebuilt folder that replaces it.
struct FolderSwap {
    QString folder; // e.g. <program folder>/Data0001
    QString newFolder; // e.g. <program folder>/DataTemp
};

// Puts every new folder in place of its folder through the journaled folder swap, keeping each old
// folder under its name + "." + the old version in three digits. Files and subfolders that only the
// old folder holds are carried into the new one first (its database file excepted), so nothing of
// the old folder is lost from the new one; an earlier backup of the same name is replaced. All
// folders change together, also across an interruption (see JournaledFolderSwap). A failure that
// can be undone leaves every folder as it was; false after a reported failure.
bool SwapInFolders(const QList<FolderSwap>& swaps, int oldVersion);
