#pragma once

#include <QString>

#include <functional>

// The database version this program writes into Version.Dat.
constexpr int CurrentDbVersion = 240;

// Rebuilds the client's working and archive database in the work folders: every table created
// anew from its definition, the old records copied across (CopyData), the reference tables filled,
// the user's print forms merged. The client's own folders are only read. Work folders left by an
// earlier run are emptied first. Runs only while no other copy of the program is registered.
//
// Folders: the working database (data folder), its work folder (DataTemp), the archive folder and
// its work folder (AblgTemp); trailing separators are accepted. True when both databases were
// rebuilt; false after a reported failure (a table that could not be copied fails the whole
// rebuild). The callers then swap the work folders in, or on false show
// "Es sind Fehler aufgetreten!\rÄnderungen werden rückgängig gemacht." and leave the old folders.
bool UpdateDatabases(const QString& dataPath, const QString& dataTempPath, const QString& ablgPath,
    const QString& ablgTempPath);

// The whole upgrade of a client: UpdateDatabases, then the rebuilt folders swapped in place of the
// data and archive folder together with Version.Dat = 240 (SwapInFolders), each old folder kept
// under its name + "." + the old version (DbVersion) in three digits. On false nothing was swapped
// in and Version.Dat keeps the old version. beforeSwap (may be empty) runs after a successful
// rebuild, before anything is swapped: the caller's progress line for the folder copy.
bool UpgradeMandantDatabases(const QString& dataPath, const QString& dataTempPath, const QString& ablgPath,
    const QString& ablgTempPath, const std::function<void()>& beforeSwap = {});

// Copies the print-form registry table (QrFrmDef) of the database in sourceFolder into the one in
// destFolder, replacing it there. Every error is swallowed.
void CopyFormDefFiles(const QString& sourceFolder, const QString& destFolder);

// Adds the registry row of form type 81000 ("Faktura-Listen") to the working database's print-form
// registry when it has none. Silent either way.
void AddFakturaListen();

// The marker "DELDEPP.DSF" in the Windows folder that has the next start delete the work folders.
void MarkUpgradeFoldersForCleanup();
