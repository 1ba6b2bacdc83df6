/*
 * Replaces a set of client folders by rebuilt ones. All entries go to the journal object first;
 * then each new folder is completed with what only the old one holds and moved to a staged name
 * beside it, and one commit exchanges them all. Until that commit the code here only reads the old
 * folders. The outcome of the commit decides the message, the result and whether copied work
 * folders are deleted.
 */
#include "schema/SwapInFolders.h"

#include "core/base/Common.h"
#include "core/base/Filecopy.h"
#include "core/base/InterruptionPoint.h"
#include "core/base/JournaledFolderSwap.h"
#include "core/base/SmallFiles.h"
#include "core/base/Syslog.h"
#include "platform/db/store/Database.h"

#include <QDir>
#include <QFileInfo>

namespace
{

bool Present(const QString& path)
{
    // exists() follows a link, so a link whose target is gone counts as present only through
    // isSymLink().
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

QString Clean(const QString& path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(RemoveBackslash(path)));
}

bool IsDatabaseFile(const QString& name)
{
    // Only the start of the name is compared, so files whose names continue after the database
    // file name are held back as well and do not land beside the rebuilt database.
    return name.startsWith(QLatin1String(Database::kFileName), Qt::CaseInsensitive);
}

// What only the old folder holds goes into the new one, the database itself excepted.
bool CarryOverOldEntries(const QString& folder, const QString& newFolder)
{
    if (!FolderExists(folder))
        return true;
    // QDir lists hidden and system entries only when asked; without these flags they would be
    // missing from the new folder.
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : entries) {
        if (IsDatabaseFile(fi.fileName()))
            continue;
        const QString target = newFolder + QLatin1Char('/') + fi.fileName();
        // What the new folder already has wins: the Version.Dat that UpgradeMandantDatabases
        // writes before the swap is not overwritten by the old one.
        if (Present(target))
            continue;
        if (fi.isDir() && !fi.isSymLink()) {
            if (!ForceFolder(target) || !CopyFolderTree(fi.absoluteFilePath(), target))
                return false; // the copy has shown why
        } else if (!CopyFileKeepDate(fi.absoluteFilePath(), target)) {
            ShowErrorBox(QStringLiteral("Datei ") + DisplayPath(target)
                + QStringLiteral("\rkann nicht kopiert werden"));
            return false;
        }
    }
    return true;
}

} // namespace

bool SwapInFolders(const QList<FolderSwap>& swaps, int oldVersion)
{
    // Both lists run in parallel: index i means the same folder pair in each, which the staging
    // loop relies on.
    QList<FolderSwapEntry> entries;
    QStringList sources;
    for (const FolderSwap& swap : swaps) {
        // With old version 230, Data0001 is staged as Data0001.neu and its old content is kept as
        // Data0001.230.
        const QString folder = Clean(swap.folder);
        // Beside the folder, so that the swap itself is a rename within one folder.
        entries << FolderSwapEntry{folder, folder + QStringLiteral(".neu"),
            folder + QLatin1Char('.') + IntToStrZero(oldVersion, 3), true};
        sources << Clean(swap.newFolder);
    }
    JournaledFolderSwap swap;
    QString error;
    if (!swap.begin(entries, &error)) {
        ShowErrorBox(error);
        return false;
    }
    QStringList copiedSources; // on another disk: copied over, dropped once the swap is done
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const FolderSwapEntry& e = entries[i];
        const QString& source = sources[i];
        if (!FolderExists(source)) {
            ShowErrorBox(
                QStringLiteral("Verzeichnis ") + DisplayPath(source) + QStringLiteral("\rexistiert nicht"));
            return false;
        }
        if (!CarryOverOldEntries(e.folder, source))
            return false; // the copy has shown why
        // A staged folder left by an earlier run must go first, or the copy below would mix its
        // files with the new ones.
        if (Present(e.staged) && !DeleteFolderTree(e.staged)) {
            ShowErrorBox(QStringLiteral("Verzeichnis ") + DisplayPath(e.staged)
                + QStringLiteral("\rkann nicht gelöscht werden"));
            return false;
        }
        // A rename fails between disks, and then the tree is copied instead. The source stays
        // until the commit reports Done, so a failed or pending swap does not cost the rebuilt
        // data.
        if (!QDir().rename(source, e.staged)) {
            if (!ForceFolder(e.staged) || !CopyFolderTree(source, e.staged))
                return false; // the copy has shown why
            copiedSources << source;
        }
        PassInterruptionPoint("upgrade-staged");
    }
    switch (swap.commit(&error)) {
    case FolderSwapResult::Done:
        for (const QString& source : std::as_const(copiedSources))
            DeleteFolderTree(source);
        return true;
    case FolderSwapResult::Unchanged:
        WriteSyslog(QStringLiteral("DBMM: Fehler Verzeichnistausch"));
        ShowErrorBox(error);
        return false;
    // The caller gets false as for Unchanged, but the user is told that the exchange is still to
    // be completed. Copied sources are kept in both cases.
    case FolderSwapResult::Pending:
        break;
    }
    WriteSyslog(QStringLiteral("DBMM: Fehler Verzeichnistausch"));
    ShowErrorBox(error + QStringLiteral("\rDer Austausch wird beim nächsten Programmstart abgeschlossen."));
    return false;
}
