/*
 * Offers the backup commands for the databases and for four sets of files: save, export, restore,
 * import, purge and transfer to or from the vault. Each command first sets LastBackupStatus to 1,
 * then checks the user's rights, and only then opens the backup window through runWindow. A vault
 * save uploads after the window has succeeded, a vault restore downloads before it opens. Since
 * the commands return nothing, callers learn the outcome from the status, where 0 counts as
 * success; OfferAutoBackup turns it into a bool.
 */
#include "backup/BackupFrontEnd.h"

#include "backup/Datsich.h"
#include "backup/FtpIndy.h"
#include "core/base/Common.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "platform/db/locks/SessionRegistry.h"

#include <QDate>

#include <exception>

namespace
{

const QString prefixFB = QStringLiteral("FB");
const QString mask = QStringLiteral("*.*");
// The databases are the one case with a second folder and extension: CCB goes with
// MandantDataPath, CCA with MandantAblgPath. File sets pass both twin values empty.
const QString databaseKind = QStringLiteral("CCB");
const QString archiveKind = QStringLiteral("CCA");

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Errors escaping from the window are not passed on; the window has reported them and the status
// tells the caller.
void runWindow(int mode, const QString& backupFolder, const QString& dataFolder, const QString& twinFolder,
    const QString& comment, const QString& extension, const QString& twinExtension)
{
    // Because the exception ends here, code after runWindow still runs and has to look at the
    // status before it relies on a container.
    try {
        RunBackupDialog(mode, 240, prefixFB, backupFolder, dataFolder, twinFolder, comment, extension,
            twinExtension, mask);
    } catch (const std::exception&) {
    }
}

// Fetches a container of the kind from the vault and asks to activate it at once.
bool fetchFromVault(const QString& kind, const QString& twinKind)
{
    // False has two meanings for the caller, a failed download or a user who does not want to
    // activate the data now; in both cases no restore window opens.
    QString fetched;
    if (!DownloadFromTresor(kind, twinKind, fetched))
        return false;
    // Set before the question, so the name of the fetched container is kept even when the user
    // answers no.
    LastBackupFileName = fetched;
    return AskYesNo(QStringLiteral("Sicherungsdaten sofort aktivieren?"));
}

// A new set needs a case in each of the three functions below; without one it would get the
// folder, extension and comment of Textbausteine.
enum class FileSet { Layouts, ImpExpDefs, Mahnbriefe, Textbausteine };

// Read at call time: the folders change with the client.
QString setFolder(FileSet set)
{
    switch (set) {
    case FileSet::Layouts:
        return MandantQrfdPath;
    case FileSet::ImpExpDefs:
        return MandantImexPath;
    case FileSet::Mahnbriefe:
        return MandantWordPath;
    case FileSet::Textbausteine:
        break;
    }
    return TextbstPath;
}

// Backups of all sets and of the databases go to the same folder, MandantDtbuPath, and carry the
// same prefix, so the extension is what tells them apart there.
QString setExtension(FileSet set)
{
    switch (set) {
    case FileSet::Layouts:
        return QStringLiteral("CCL");
    case FileSet::ImpExpDefs:
        return QStringLiteral("CCE");
    case FileSet::Mahnbriefe:
        return QStringLiteral("CCM");
    case FileSet::Textbausteine:
        break;
    }
    return QStringLiteral("CCT");
}

// Each text ends with a blank because the date is appended directly, as in "Sicherung der
// Textbausteine am 05.03.2024".
QString setCommentPrefix(FileSet set)
{
    switch (set) {
    case FileSet::Layouts:
        return QStringLiteral("Sicherung der Formular-Layouts am ");
    case FileSet::ImpExpDefs:
        return QStringLiteral("Sicherung der Import/Export-Definitionen am ");
    case FileSet::Mahnbriefe:
        return QStringLiteral("Sicherung der Mahnungbrief-Vorlagen am ");
    case FileSet::Textbausteine:
        break;
    }
    return QStringLiteral("Sicherung der Textbausteine am ");
}

// Serves both the local and the vault save; the mode alone decides whether an upload follows.
void saveSet(FileSet set, int mode)
{
    BackupFileSet(mode, setFolder(set), setExtension(set), setCommentPrefix(set));
}

void exportSet(FileSet set)
{
    ExportFileSet(setFolder(set), setExtension(set), setCommentPrefix(set));
}

void restoreSet(FileSet set, int mode)
{
    RestoreFileSet(mode, setFolder(set), setExtension(set));
}

void importSet(FileSet set)
{
    ImportFileSet(setFolder(set), setExtension(set));
}

void purgeSet(FileSet set)
{
    PurgeFileSetBackups(setExtension(set));
}

} // namespace

void BackupDatabases(int mode, const QString& comment)
{
    // Set before the first check, so that a command refused for lack of rights does not leave the
    // 0 of an earlier backup behind.
    LastBackupStatus = 1;
    if (!CheckCreateRight(BackupMenuFunction))
        return;
    // Export and vault save need the export right in addition to the create right; a plain save
    // does not.
    if (mode != BackupModeSave && !CheckExportRight(BackupMenuFunction))
        return;
    // A vault save also writes its container to the local backup folder first; the upload then
    // takes it from LastBackupFileName.
    const QString folder = mode == BackupModeExport ? TransportPath : MandantDtbuPath;
    runWindow(mode, folder, MandantDataPath, MandantAblgPath, comment, databaseKind, archiveKind);
    // Without the status check, a cancelled or failed save could send the container of an earlier
    // run.
    if (mode == BackupModeVaultSave && GetLastBackupStatus() == 0)
        UploadToTresor(LastBackupFileName);
}

void RestoreDatabases(int mode)
{
    LastBackupStatus = 1;
    if (!CheckCreateRight(RestoreFunction))
        return;
    if (mode != BackupModeRestore && !CheckExportRight(BackupMenuFunction))
        return;
    // Counted after the rights checks and before the window opens, so a refused call leaves
    // ConnectedUsers as it was.
    ConnectedUsers = CountDatabaseUsers();
    // The mode is tested first, so a local restore or an import never contacts the vault.
    if (mode == BackupModeVaultRestore && !fetchFromVault(databaseKind, archiveKind))
        return;
    const QString folder = mode == BackupModeImport ? TransportPath : MandantDtbuPath;
    runWindow(mode, folder, MandantDataPath, MandantAblgPath, QString(), databaseKind, archiveKind);
}

// The caller chooses the folder to purge, whereas PurgeFileSetBackups works on MandantDtbuPath.
void PurgeDatabaseBackups(const QString& folder)
{
    LastBackupStatus = 1;
    if (!CheckDeleteRight(BackupMenuFunction))
        return;
    runWindow(
        BackupModePurge, folder, MandantDataPath, MandantAblgPath, QString(), databaseKind, archiveKind);
}

// True only when a backup was made and ended with status 0; a declined question and a missing
// right both give false. withoutAsking skips the question but not the rights checks in
// BackupDatabases.
bool OfferAutoBackup(bool withoutAsking, const QString& question, const QString& comment)
{
    LastBackupStatus = 1;
    if (!withoutAsking && !AskYesNo(question))
        return false;
    BackupDatabases(BackupModeSave, comment);
    return GetLastBackupStatus() == 0;
}

// folder is where the files of the set lie, not where the container goes; the window gets it as
// the data folder.
void BackupFileSet(int mode, const QString& folder, const QString& extension, const QString& commentPrefix)
{
    LastBackupStatus = 1;
    if (!CheckCreateRight(BackupMenuFunction))
        return;
    if (mode == BackupModeVaultSave && !CheckExportRight(BackupMenuFunction))
        return;
    runWindow(mode, MandantDtbuPath, folder, QString(), commentPrefix + today(), extension, QString());
    if (mode == BackupModeVaultSave && GetLastBackupStatus() == 0)
        UploadToTresor(LastBackupFileName);
}

void ExportFileSet(const QString& folder, const QString& extension, const QString& commentPrefix)
{
    LastBackupStatus = 1;
    // An export asks for the export right alone; the create right needed by BackupFileSet is not
    // checked.
    if (!CheckExportRight(BackupMenuFunction))
        return;
    runWindow(
        BackupModeExport, TransportPath, folder, QString(), commentPrefix + today(), extension, QString());
}

void RestoreFileSet(int mode, const QString& folder, const QString& extension)
{
    LastBackupStatus = 1;
    if (!CheckCreateRight(RestoreFunction))
        return;
    ConnectedUsers = CountDatabaseUsers();
    // The right is checked before the download, so a user without it fetches nothing.
    if (mode == BackupModeVaultRestore
        && (!CheckExportRight(RestoreFunction) || !fetchFromVault(extension, QString())))
        return;
    runWindow(mode, MandantDtbuPath, folder, QString(), QString(), extension, QString());
}

// Differs from RestoreFileSet in reading from TransportPath and in asking for the export right
// instead of the create right.
void ImportFileSet(const QString& folder, const QString& extension)
{
    LastBackupStatus = 1;
    if (!CheckExportRight(RestoreFunction))
        return;
    ConnectedUsers = CountDatabaseUsers();
    runWindow(BackupModeImport, TransportPath, folder, QString(), QString(), extension, QString());
}

void PurgeFileSetBackups(const QString& extension)
{
    LastBackupStatus = 1;
    if (!CheckDeleteRight(RestoreFunction))
        return;
    // The data folder stays empty, as a purge concerns the containers and not the files of the
    // set.
    runWindow(BackupModePurge, MandantDtbuPath, QString(), QString(), QString(), extension, QString());
}

// From here on each function only names a set and an action. Rights, status and window come from
// the shared functions above, so a change of behaviour belongs there and then holds for all four
// sets.
void BackupFormularLayouts()
{
    saveSet(FileSet::Layouts, BackupModeSave);
}

void ExportFormularLayouts()
{
    exportSet(FileSet::Layouts);
}

// Leaves a local container as well, since the vault mode saves to MandantDtbuPath before it
// uploads.
void SendFormularLayoutsToTresor()
{
    saveSet(FileSet::Layouts, BackupModeVaultSave);
}

void RestoreFormularLayouts()
{
    restoreSet(FileSet::Layouts, BackupModeRestore);
}

// Ends without a restore when the user declines to activate the fetched container.
void ReceiveFormularLayoutsFromTresor()
{
    restoreSet(FileSet::Layouts, BackupModeVaultRestore);
}

void ImportFormularLayouts()
{
    importSet(FileSet::Layouts);
}

void PurgeFormularLayoutBackups()
{
    purgeSet(FileSet::Layouts);
}

// Import/export definitions: containers end in CCE, the files lie in MandantImexPath.
void BackupImpExpDefs()
{
    saveSet(FileSet::ImpExpDefs, BackupModeSave);
}

void ExportImpExpDefs()
{
    exportSet(FileSet::ImpExpDefs);
}

void SendImpExpDefsToTresor()
{
    saveSet(FileSet::ImpExpDefs, BackupModeVaultSave);
}

void RestoreImpExpDefs()
{
    restoreSet(FileSet::ImpExpDefs, BackupModeRestore);
}

void ReceiveImpExpDefsFromTresor()
{
    restoreSet(FileSet::ImpExpDefs, BackupModeVaultRestore);
}

void ImportImpExpDefs()
{
    importSet(FileSet::ImpExpDefs);
}

void PurgeImpExpDefBackups()
{
    purgeSet(FileSet::ImpExpDefs);
}

// Dunning letter templates: containers end in CCM, the files lie in MandantWordPath.
void BackupMahnbriefVorlagen()
{
    saveSet(FileSet::Mahnbriefe, BackupModeSave);
}

void ExportMahnbriefVorlagen()
{
    exportSet(FileSet::Mahnbriefe);
}

void SendMahnbriefVorlagenToTresor()
{
    saveSet(FileSet::Mahnbriefe, BackupModeVaultSave);
}

void RestoreMahnbriefVorlagen()
{
    restoreSet(FileSet::Mahnbriefe, BackupModeRestore);
}

void ReceiveMahnbriefVorlagenFromTresor()
{
    restoreSet(FileSet::Mahnbriefe, BackupModeVaultRestore);
}

void ImportMahnbriefVorlagen()
{
    importSet(FileSet::Mahnbriefe);
}

void PurgeMahnbriefVorlagenBackups()
{
    purgeSet(FileSet::Mahnbriefe);
}

// Text modules: containers end in CCT, the files lie in TextbstPath.
void BackupTextbausteine()
{
    saveSet(FileSet::Textbausteine, BackupModeSave);
}

void ExportTextbausteine()
{
    exportSet(FileSet::Textbausteine);
}

void SendTextbausteineToTresor()
{
    saveSet(FileSet::Textbausteine, BackupModeVaultSave);
}

void RestoreTextbausteine()
{
    restoreSet(FileSet::Textbausteine, BackupModeRestore);
}

void ReceiveTextbausteineFromTresor()
{
    restoreSet(FileSet::Textbausteine, BackupModeVaultRestore);
}

void ImportTextbausteine()
{
    importSet(FileSet::Textbausteine);
}

// Passes only the extension on, so containers of the other sets in the same folder are not the
// ones named to the window.
void PurgeTextbausteineBackups()
{
    purgeSet(FileSet::Textbausteine);
}

void CleanUpTresor() { }
