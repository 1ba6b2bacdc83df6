#pragma once

#include <QString>

// The procedures through which the program saves, restores, transfers and deletes backups. Each
// checks the user's rights (function 48 "Datensicherungs-Menü", 51 "Daten-Restauration"), picks
// the folders and runs the backup window. Every call starts with GetLastBackupStatus() = 1, so a
// refused call never counts as a backup done.

constexpr int BackupMenuFunction = 48;
constexpr int RestoreFunction = 51;

// The client's databases: working data "CCB" with the archive "CCA" as twin.
// mode 0 backup folder, 2 transport medium, 5 backup folder and then the vault.
void BackupDatabases(int mode, const QString& comment);
// mode 1 backup folder, 3 transport medium, 6 fetched from the vault.
void RestoreDatabases(int mode);
void PurgeDatabaseBackups(const QString& folder);

// The automatic backup before an operation that rewrites many records: without asking when the
// company's switch for that operation is set, otherwise after "Ja" to the question. True when a
// backup was written.
bool OfferAutoBackup(bool withoutAsking, const QString& question, const QString& comment);

// Auxiliary sets (no twin). The comment is the prefix followed by today's date.
void BackupFileSet(int mode, const QString& folder, const QString& extension, const QString& commentPrefix);
void ExportFileSet(const QString& folder, const QString& extension, const QString& commentPrefix);
void RestoreFileSet(int mode, const QString& folder, const QString& extension);
void ImportFileSet(const QString& folder, const QString& extension);
void PurgeFileSetBackups(const QString& extension);

// Print-form layouts ("CCL").
void BackupFormularLayouts();
void ExportFormularLayouts();
void SendFormularLayoutsToTresor();
void RestoreFormularLayouts();
void ReceiveFormularLayoutsFromTresor();
void ImportFormularLayouts();
void PurgeFormularLayoutBackups();

// Import/export definitions ("CCE").
void BackupImpExpDefs();
void ExportImpExpDefs();
void SendImpExpDefsToTresor();
void RestoreImpExpDefs();
void ReceiveImpExpDefsFromTresor();
void ImportImpExpDefs();
void PurgeImpExpDefBackups();

// Dunning-letter templates ("CCM").
void BackupMahnbriefVorlagen();
void ExportMahnbriefVorlagen();
void SendMahnbriefVorlagenToTresor();
void RestoreMahnbriefVorlagen();
void ReceiveMahnbriefVorlagenFromTresor();
void ImportMahnbriefVorlagen();
void PurgeMahnbriefVorlagenBackups();

// Text blocks ("CCT").
void BackupTextbausteine();
void ExportTextbausteine();
void SendTextbausteineToTresor();
void RestoreTextbausteine();
void ReceiveTextbausteineFromTresor();
void ImportTextbausteine();
void PurgeTextbausteineBackups();

// The menu entry "Tresor aufräumen": does nothing.
void CleanUpTresor();
