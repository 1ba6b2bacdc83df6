#pragma once

#include <QList>
#include <QString>

// One client folder and the rebuilt folder that replaces it.
struct FolderSwap {
    QString folder; // e.g. <program folder>/Data0001
    QString newFolder; // e.g. <program folder>/DataTemp
};

// Puts every new folder in place of its folder by renames within the folder's parent, keeping each
// old folder under its name + "." + the old version in three digits. Files and subfolders that only
// the old folder holds are carried into the new one first (its database file excepted), so nothing
// of the old folder is lost from the new one; an earlier backup of the same name is replaced.
//
// All folders change together: a journal in the program folder, written once every new folder is
// ready and removed after the last rename, lets FinishInterruptedFolderSwap complete a swap that an
// interruption cut short. A failure before the first rename, or one that can be undone, leaves every
// folder as it was; false after a reported failure.
bool SwapInFolders(const QList<FolderSwap>& swaps, int oldVersion);

// Completes the swap a journal shows as begun. True when none was pending or it is complete now;
// false after a reported failure (the journal then stays for the next try). Run it at start before
// anything looks at the client's folders or deletes work folders.
bool FinishInterruptedFolderSwap();

// The journal: "DBSWAP.JRN" in the program folder.
QString FolderSwapJournalPath();
