#include "schema/SwapInFolders.h"

#include "core/Common.h"
#include "core/Filecopy.h"
#include "core/Globals.h"
#include "core/SmallFiles.h"
#include "core/Syslog.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFileInfo>

namespace
{

const QLatin1String kJournalHeader("DBSWAP 1");

// One line of the journal: where each folder goes.
struct SwapPlan {
    QString folder;
    QString staged; // the new folder, beside the folder so that a rename is enough
    QString backup; // folder + "." + old version
    QString earlierBackup; // a backup of the same name moved aside, deleted once the swap is done
};

bool Present(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

QString Clean(const QString& path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(RemoveBackslash(path)));
}

bool Rename(const QString& from, const QString& to)
{
    return QDir().rename(from, to);
}

QString RenameFailedText(const QString& from, const QString& to)
{
    return QStringLiteral("Verzeichnis ") + DisplayPath(from) + QStringLiteral("\rkann nicht in ")
        + DisplayPath(to) + QStringLiteral(" umbenannt werden.");
}

// A name beside path that is not taken yet.
QString FreeSibling(const QString& path, const QString& suffix)
{
    QString candidate = path + suffix;
    for (int n = 2; Present(candidate); ++n)
        candidate = path + suffix + QString::number(n);
    return candidate;
}

bool IsDatabaseFile(const QString& name)
{
    return name.startsWith(QLatin1String(Database::kFileName), Qt::CaseInsensitive);
}

// What only the old folder holds goes into the new one, the database itself excepted.
bool CarryOverOldEntries(const QString& folder, const QString& newFolder)
{
    if (!FolderExists(folder))
        return true;
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : entries) {
        if (IsDatabaseFile(fi.fileName()))
            continue;
        const QString target = newFolder + QLatin1Char('/') + fi.fileName();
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

bool WriteJournal(const QList<SwapPlan>& plans)
{
    QByteArray text = QByteArray(kJournalHeader.data()) + '\n';
    for (const SwapPlan& p : plans) {
        text += QStringList{p.folder, p.staged, p.backup, p.earlierBackup}.join(QLatin1Char('\t')).toUtf8();
        text += '\n';
    }
    QString error;
    if (WriteFileReplacing(FolderSwapJournalPath(), text, &error))
        return true;
    ShowErrorBox(error);
    return false;
}

enum class JournalRead { Missing, Ok, Damaged };

JournalRead ReadJournal(QList<SwapPlan>& plans)
{
    QStringList lines;
    switch (ReadSettingsLines(FolderSwapJournalPath(), lines)) {
    case SmallFileRead::Missing:
        return JournalRead::Missing;
    case SmallFileRead::Unreadable:
        return JournalRead::Damaged;
    case SmallFileRead::Ok:
        break;
    }
    if (lines.isEmpty() || lines.first() != kJournalHeader)
        return JournalRead::Damaged;
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QStringList parts = lines[i].split(QLatin1Char('\t'));
        if (parts.size() != 4 || parts[0].isEmpty() || parts[1].isEmpty() || parts[2].isEmpty())
            return JournalRead::Damaged;
        plans << SwapPlan{parts[0], parts[1], parts[2], parts[3]};
    }
    return JournalRead::Ok;
}

// The rest of the swap, also after an interruption: every staged folder goes in place of its
// folder, the folder (when still there) becoming the backup. Each step is checked on the disk, so
// running it again after any interruption completes what is left.
bool CompleteSwap(const QList<SwapPlan>& plans, QString& error)
{
    for (const SwapPlan& p : plans) {
        if (!Present(p.staged))
            continue; // already in place
        if (Present(p.folder)) {
            if (QDir(p.folder).isEmpty(
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
                // Nothing to keep: an empty folder gets no backup (and one made again after the
                // old folder became the backup goes the same way).
                if (!QDir().rmdir(p.folder)) {
                    error = RenameFailedText(p.folder, p.backup);
                    return false;
                }
            } else if (!Present(p.backup)) {
                if (!Rename(p.folder, p.backup)) {
                    error = RenameFailedText(p.folder, p.backup);
                    return false;
                }
            } else {
                // The old folder is already the backup: this one was filled again meanwhile.
                const QString aside = FreeSibling(p.folder, QStringLiteral(".unvollstaendig"));
                if (!Rename(p.folder, aside)) {
                    error = RenameFailedText(p.folder, aside);
                    return false;
                }
                WriteSyslog(QStringLiteral("DBMM: Verzeichnis zur Seite gelegt: ") + aside);
            }
        }
        if (!Rename(p.staged, p.folder)) {
            error = RenameFailedText(p.staged, p.folder);
            return false;
        }
    }
    return true;
}

void DropEarlierBackups(const QList<SwapPlan>& plans)
{
    for (const SwapPlan& p : plans) {
        if (!p.earlierBackup.isEmpty() && Present(p.earlierBackup))
            DeleteFolderTree(p.earlierBackup);
    }
}

// Undoes the renames of a swap that failed part-way; false when the disk refused.
bool UndoSwap(const QList<SwapPlan>& plans)
{
    bool ok = true;
    for (auto it = plans.crbegin(); it != plans.crend(); ++it) {
        const SwapPlan& p = *it;
        if (!Present(p.staged) && Present(p.folder))
            ok = Rename(p.folder, p.staged) && ok;
        if (!Present(p.folder))
            ok = (Present(p.backup) ? Rename(p.backup, p.folder) : QDir().mkpath(p.folder)) && ok;
        if (!p.earlierBackup.isEmpty() && Present(p.earlierBackup) && !Present(p.backup))
            ok = Rename(p.earlierBackup, p.backup) && ok;
    }
    return ok;
}

} // namespace

QString FolderSwapJournalPath()
{
    return ProgramFolder + QStringLiteral("DBSWAP.JRN");
}

bool SwapInFolders(const QList<FolderSwap>& swaps, int oldVersion)
{
    // A swap left half done must be completed before another one starts.
    if (!FinishInterruptedFolderSwap())
        return false;

    struct Prepared {
        SwapPlan plan;
        QString source; // the new folder as given
        bool copied = false; // staged is a copy of source (another disk), not source renamed
    };
    QList<Prepared> prepared;
    // Before the journal exists every step is put back.
    auto undoPreparation = [&] {
        for (const Prepared& p : std::as_const(prepared)) {
            if (!p.plan.earlierBackup.isEmpty() && Present(p.plan.earlierBackup) && !Present(p.plan.backup))
                Rename(p.plan.earlierBackup, p.plan.backup);
            if (p.copied)
                DeleteFolderTree(p.plan.staged);
            else if (Present(p.plan.staged) && !Present(p.source))
                Rename(p.plan.staged, p.source);
        }
    };
    auto fail = [&](const QString& text) {
        undoPreparation();
        if (!text.isEmpty())
            ShowErrorBox(text);
        return false;
    };

    for (const FolderSwap& swap : swaps) {
        Prepared& p = prepared.emplace_back();
        p.source = Clean(swap.newFolder);
        p.plan.folder = Clean(swap.folder);
        p.plan.backup = p.plan.folder + QLatin1Char('.') + IntToStrZero(oldVersion, 3);
        // Beside the folder, so that the swap itself is a rename within one folder.
        p.plan.staged = p.plan.folder + QStringLiteral(".neu");
        if (!FolderExists(p.source))
            return fail(
                QStringLiteral("Verzeichnis ") + DisplayPath(p.source) + QStringLiteral("\rexistiert nicht"));
        if (!CarryOverOldEntries(p.plan.folder, p.source))
            return fail(QString()); // the copy has shown why
        if (Present(p.plan.staged) && !DeleteFolderTree(p.plan.staged))
            return fail(QStringLiteral("Verzeichnis ") + DisplayPath(p.plan.staged)
                + QStringLiteral("\rkann nicht gelöscht werden"));
        if (!Rename(p.source, p.plan.staged)) {
            // Another disk: copy it over and drop the original once the swap is done.
            p.copied = true;
            if (!ForceFolder(p.plan.staged) || !CopyFolderTree(p.source, p.plan.staged))
                return fail(QString());
        }
        if (Present(p.plan.backup)) {
            p.plan.earlierBackup = FreeSibling(p.plan.backup, QStringLiteral(".alt"));
            if (!Rename(p.plan.backup, p.plan.earlierBackup)) {
                const QString text = RenameFailedText(p.plan.backup, p.plan.earlierBackup);
                p.plan.earlierBackup.clear();
                return fail(text);
            }
        }
    }

    QList<SwapPlan> plans;
    for (const Prepared& p : std::as_const(prepared))
        plans << p.plan;
    if (!WriteJournal(plans))
        return fail(QString());
    QString error;
    if (!CompleteSwap(plans, error)) {
        WriteSyslog(QStringLiteral("DBMM: Fehler Verzeichnistausch"));
        if (UndoSwap(plans)) {
            QFile::remove(FolderSwapJournalPath());
            return fail(error);
        }
        // The journal stays: the next start completes the swap.
        ShowErrorBox(
            error + QStringLiteral("\rDer Austausch wird beim nächsten Programmstart abgeschlossen."));
        return false;
    }
    QFile::remove(FolderSwapJournalPath());
    DropEarlierBackups(plans);
    for (const Prepared& p : std::as_const(prepared)) {
        if (p.copied)
            DeleteFolderTree(p.source);
    }
    return true;
}

bool FinishInterruptedFolderSwap()
{
    QList<SwapPlan> plans;
    switch (ReadJournal(plans)) {
    case JournalRead::Missing:
        return true;
    case JournalRead::Damaged:
        ShowErrorBox(QStringLiteral("Die Datei ") + DisplayPath(FolderSwapJournalPath())
            + QStringLiteral(
                "\rist beschädigt. Der unterbrochene Austausch der Datenverzeichnisse kann nicht "
                "abgeschlossen werden."));
        return false;
    case JournalRead::Ok:
        break;
    }
    QString error;
    if (!CompleteSwap(plans, error)) {
        ShowErrorBox(error);
        return false;
    }
    QFile::remove(FolderSwapJournalPath());
    DropEarlierBackups(plans);
    WriteSyslog(QStringLiteral("DBMM: Unterbrochener Verzeichnistausch abgeschlossen"));
    return true;
}
