#include "core/base/JournaledFolderSwap.h"

#include "core/base/Common.h"
#include "core/base/DiskSync.h"
#include "core/base/Filecopy.h"
#include "core/base/InterruptionPoint.h"
#include "core/base/OwnerLockFile.h"
#include "core/base/SmallFiles.h"
#include "core/base/Syslog.h"
#include "core/startup/Globals.h"
#include "platform/db/store/SqliteReason.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace
{

// Journals of earlier versions: upgrade swaps whose renames had begun, old folders kept.
const QLatin1String kHeaderV1("DBSWAP 1");
const QLatin1String kHeader("DBSWAP 2");
const QLatin1String kStaging("fuellen");
const QLatin1String kSwapping("tauschen");

// Another program's swap renames in a moment; only a restore's unpacking takes longer.
constexpr int kLockWaitMs = 5000;

enum class Phase { Staging, Swapping };

// One entry as the journal holds it.
struct Plan {
    QString folder;
    QString staged;
    QString aside;
    QString earlier; // what lay at aside before, moved out of the way while the swap runs
    bool keepOld = false;
    QStringList subfolders; // of the old folder, moved into the staged one
};

struct Journal {
    Phase phase = Phase::Staging;
    QList<Plan> plans;
};

bool Present(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

bool IsEmptyFolder(const QString& path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QString Child(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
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

QString LockPath()
{
    return ProgramFolder + QStringLiteral("DBSWAP.LCK");
}

// The lock file an earlier version's program left when it was killed between creating it and
// writing its owner into it: nobody can tell it from one being taken this moment but by its age.
bool RemoveOwnerlessLock(OwnerLockFile& lock, int waitedMs)
{
    const QFileInfo file(LockPath());
    if (lock.ownerInfo(nullptr, nullptr) || !file.exists()
        || file.lastModified().msecsTo(QDateTime::currentDateTime()) < waitedMs)
        return false;
    // Refused while a program still holds the file open as its lock.
    if (!lock.removeUnheld())
        return false;
    WriteSyslog(QStringLiteral("Verwaiste Sperrdatei entfernt: ") + LockPath());
    return true;
}

// Waits a moment for another program's swap; false with the reason when it goes on. A lock left
// by a program that has ended goes on the way; a restore may hold it for minutes.
bool TakeLock(OwnerLockFile& lock, QString* error, int waitMs = kLockWaitMs)
{
    if (lock.tryLock(waitMs)
        || (lock.error() == OwnerLockFile::Error::Held
            && RemoveOwnerlessLock(lock, std::max(waitMs, kLockWaitMs)) && lock.tryLock(0)))
        return true;
    if (lock.error() == OwnerLockFile::Error::Held) {
        QString host;
        lock.ownerInfo(nullptr, &host);
        *error
            = QStringLiteral("Die Datenverzeichnisse werden gerade von einem anderen Programm (Rechner %1) "
                             "ausgetauscht.\rBitte versuchen Sie es später noch einmal.")
                  .arg(host.isEmpty() ? QStringLiteral("?") : host);
    } else {
        WriteSyslog(QStringLiteral("Nicht beschreibbar: ") + DisplayPath(LockPath()));
        *error = QStringLiteral("Der Austausch der Datenverzeichnisse kann nicht gesperrt werden: ")
            + FileErrnoReasonText(lock.failedErrno());
    }
    return false;
}

// Fields are percent-encoded: a folder name may hold any character but "/".
QByteArray Encode(const QString& text)
{
    return QUrl::toPercentEncoding(text);
}

QString Decode(const QString& field)
{
    return QUrl::fromPercentEncoding(field.toLatin1());
}

// What the journal writer leaves when it is ended before the journal takes its name.
QStringList JournalLeftovers()
{
    const QFileInfo journal(FolderSwapJournalPath());
    return QDir(journal.absolutePath())
        .entryList({journal.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
}

// Only with the lock held: then no other program is writing its journal.
void RemoveJournalLeftovers()
{
    const QDir folder(QFileInfo(FolderSwapJournalPath()).absolutePath());
    for (const QString& name : JournalLeftovers()) {
        if (QFile::remove(folder.filePath(name)))
            WriteSyslog(QStringLiteral("Unvollständiges Journal entfernt: ") + folder.filePath(name));
    }
}

QString JournalNotWrittenText(int cause)
{
    return QStringLiteral("Der Austausch der Datenverzeichnisse kann nicht vorbereitet werden: ")
        + FileErrnoReasonText(cause);
}

// The journal is written beside its place, flushed, and renamed into it; the folder is flushed
// as well, so after a power cut the journal is there whole or as it was before.
bool WriteJournal(const Journal& journal, QString* error)
{
    QByteArray text = QByteArray(kHeader.data()) + '\n';
    text += QByteArray(journal.phase == Phase::Staging ? kStaging.data() : kSwapping.data()) + '\n';
    for (const Plan& p : journal.plans) {
        QList<QByteArray> fields{Encode(p.folder), Encode(p.staged), Encode(p.aside), Encode(p.earlier),
            p.keepOld ? QByteArray("1") : QByteArray("0")};
        for (const QString& name : p.subfolders)
            fields << Encode(name);
        text += fields.join('\t') + '\n';
    }
    const QString path = FolderSwapJournalPath();
    const QString temp
        = path + QLatin1Char('.') + QString::number(QRandomGenerator::global()->generate(), 36);
    QFile file(temp);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(text) == text.size()
        && file.flush() && ::fsync(file.handle()) == 0;
    int cause = ok ? 0 : errno;
    file.close();
    PassInterruptionPoint("swap-journal-temp");
    if (ok && file.error() != QFileDevice::NoError) {
        ok = false;
        cause = EIO;
    }
    if (ok && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        cause = errno;
    }
    // The worker reads why; where, the log tells.
    if (!ok) {
        QFile::remove(temp);
        WriteSyslog(QStringLiteral("Nicht beschreibbar: ") + DisplayPath(path));
        *error = JournalNotWrittenText(cause);
        return false;
    }
    if (!SyncFolder(QFileInfo(path).absolutePath())) {
        WriteSyslog(QStringLiteral("Nicht beschreibbar: ") + DisplayPath(path));
        *error = JournalNotWrittenText(EIO);
        return false;
    }
    return true;
}

enum class JournalRead { Missing, Ok, Damaged };

JournalRead ReadJournal(Journal& journal)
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
    const bool v1 = !lines.isEmpty() && lines.first() == kHeaderV1;
    if (!v1
        && (lines.size() < 2 || lines.first() != kHeader || (lines[1] != kStaging && lines[1] != kSwapping)))
        return JournalRead::Damaged;
    journal.phase = v1 || lines[1] == kSwapping ? Phase::Swapping : Phase::Staging;
    for (int i = v1 ? 1 : 2; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QStringList parts = lines[i].split(QLatin1Char('\t'));
        if (v1) {
            if (parts.size() != 4 || parts[0].isEmpty() || parts[1].isEmpty() || parts[2].isEmpty())
                return JournalRead::Damaged;
            journal.plans << Plan{parts[0], parts[1], parts[2], parts[3], true, {}};
            continue;
        }
        if (parts.size() < 5 || parts[0].isEmpty() || parts[1].isEmpty() || parts[2].isEmpty())
            return JournalRead::Damaged;
        Plan p{Decode(parts[0]), Decode(parts[1]), Decode(parts[2]), Decode(parts[3]),
            parts[4] == QLatin1String("1"), {}};
        for (int k = 5; k < parts.size(); ++k)
            p.subfolders << Decode(parts[k]);
        journal.plans << p;
    }
    return JournalRead::Ok;
}

bool Step(const QString& from, const QString& to, const char* point, QString& error)
{
    if (!QDir().rename(from, to)) {
        error = RenameFailedText(from, to);
        return false;
    }
    PassInterruptionPoint(point);
    return true;
}

// Whether the old folder has gone aside: aside holds it once what lay there before is out of the way.
bool OldIsAside(const Plan& p)
{
    return Present(p.aside) && (p.earlier.isEmpty() || Present(p.earlier));
}

// The renames of one entry from wherever an interruption left them; each step is read off the disk.
bool Complete(const Plan& p, QString& error)
{
    if (!Present(p.staged))
        return true; // in place already
    if (!OldIsAside(p)) {
        if (!p.earlier.isEmpty() && Present(p.aside)
            && !Step(p.aside, p.earlier, "swap-earlier-aside", error))
            return false;
        for (const QString& name : p.subfolders) {
            const QString from = Child(p.folder, name);
            const QString to = Child(p.staged, name);
            if (Present(from) && !Present(to) && !Step(from, to, "swap-subfolder", error))
                return false;
        }
        if (Present(p.folder) && p.keepOld && IsEmptyFolder(p.folder)) {
            // Nothing to keep: an empty folder gets no backup.
            if (!QDir().rmdir(p.folder)) {
                error = RenameFailedText(p.folder, p.aside);
                return false;
            }
        } else if (Present(p.folder) && !Step(p.folder, p.aside, "swap-old-aside", error)) {
            return false;
        }
    } else if (Present(p.folder)) {
        // Made again after the old folder went aside: an empty one goes, anything else is kept.
        if (IsEmptyFolder(p.folder)) {
            if (!QDir().rmdir(p.folder)) {
                error = RenameFailedText(p.staged, p.folder);
                return false;
            }
        } else {
            const QString kept = FreeSibling(p.folder, QStringLiteral(".unvollstaendig"));
            if (!Step(p.folder, kept, "swap-kept", error))
                return false;
            WriteSyslog(QStringLiteral("Verzeichnis zur Seite gelegt: ") + kept);
        }
    }
    return Step(p.staged, p.folder, "swap-new-in", error);
}

// Puts one entry back as it was before its renames; false when the disk refused.
bool Undo(const Plan& p)
{
    QDir fs;
    if (!Present(p.staged) && Present(p.folder) && !fs.rename(p.folder, p.staged))
        return false;
    if (OldIsAside(p) && (Present(p.folder) || !fs.rename(p.aside, p.folder)))
        return false; // something else took the folder's place
    if (p.keepOld && !Present(p.folder) && !fs.mkpath(p.folder))
        return false; // it was empty
    // The folder is the old one again (or there was none).
    bool ok = true;
    if (Present(p.folder)) {
        for (const QString& name : p.subfolders) {
            const QString from = Child(p.staged, name);
            const QString to = Child(p.folder, name);
            if (Present(from) && !Present(to))
                ok = fs.rename(from, to) && ok;
        }
    }
    if (!p.earlier.isEmpty() && Present(p.earlier) && !Present(p.aside))
        ok = fs.rename(p.earlier, p.aside) && ok;
    return ok;
}

// The folders whose entries the renames changed reach the disk: the parents of every folder
// involved and the folders that took in subfolders. A failure cannot undo the renames; it is
// logged.
void SyncRenamedFolders(const QList<Plan>& plans)
{
    QStringList folders;
    for (const Plan& p : plans) {
        for (const QString& path : {p.folder, p.staged, p.aside, p.earlier}) {
            if (!path.isEmpty())
                folders << QFileInfo(path).absolutePath();
        }
        for (const QString& path : {p.folder, p.staged, p.aside})
            if (QFileInfo(path).isDir())
                folders << path;
    }
    folders.removeDuplicates();
    for (const QString& folder : folders) {
        if (QFileInfo(folder).isDir() && !SyncFolder(folder))
            WriteSyslog(
                QStringLiteral("Verzeichnis kann nicht auf den Datenträger geschrieben werden: ") + folder);
    }
}

bool CompleteAll(const QList<Plan>& plans, QString& error)
{
    for (const Plan& p : plans) {
        if (!Complete(p, error))
            return false;
    }
    return true;
}

bool UndoAll(const QList<Plan>& plans)
{
    bool ok = true;
    for (auto it = plans.crbegin(); it != plans.crend(); ++it)
        ok = Undo(*it) && ok;
    return ok;
}

void DeleteStaged(const QList<Plan>& plans)
{
    for (const Plan& p : plans) {
        if (Present(p.staged))
            DeleteFolderTree(p.staged);
    }
}

// After the last rename: the old folders not kept and the backups they replace go, then the journal.
// Until the journal is gone the next start deletes what is left of them.
void DropOldAndJournal(const QList<Plan>& plans)
{
    bool dropped = true;
    for (const Plan& p : plans) {
        if (!p.keepOld && Present(p.aside))
            dropped = DeleteFolderTree(p.aside) && dropped;
        if (!p.earlier.isEmpty() && Present(p.earlier))
            dropped = DeleteFolderTree(p.earlier) && dropped;
    }
    PassInterruptionPoint("swap-old-deleted");
    if (dropped)
        QFile::remove(FolderSwapJournalPath());
    else
        WriteSyslog(QStringLiteral("Alte Datenverzeichnisse konnten nicht gelöscht werden (")
            + FolderSwapJournalPath() + QLatin1Char(')'));
}

void DropStagingAndJournal(const QList<Plan>& plans)
{
    DeleteStaged(plans);
    QFile::remove(FolderSwapJournalPath());
}

enum class Recovery { Nothing, Completed, Undone, Failed };

// Finishes a journaled swap; the caller holds the lock.
Recovery FinishPending(QString& error)
{
    RemoveJournalLeftovers();
    Journal journal;
    switch (ReadJournal(journal)) {
    case JournalRead::Missing:
        return Recovery::Nothing;
    case JournalRead::Damaged:
        // The worker reads what is wrong; where, the log tells whoever mends it.
        WriteSyslog(QStringLiteral("Beschädigt: ") + DisplayPath(FolderSwapJournalPath()));
        error = QStringLiteral("Die Aufzeichnung des unterbrochenen Austauschs der Datenverzeichnisse ist "
                               "beschädigt.\rDer Austausch kann nicht abgeschlossen werden.");
        return Recovery::Failed;
    case JournalRead::Ok:
        break;
    }
    if (journal.phase == Phase::Staging) {
        // Interrupted while the new folders were filled: the folders were not touched yet.
        DropStagingAndJournal(journal.plans);
        WriteSyslog(QStringLiteral("Unterbrochener Verzeichnistausch verworfen"));
        return Recovery::Undone;
    }
    if (CompleteAll(journal.plans, error)) {
        SyncRenamedFolders(journal.plans);
        DropOldAndJournal(journal.plans);
        WriteSyslog(QStringLiteral("Unterbrochener Verzeichnistausch abgeschlossen"));
        return Recovery::Completed;
    }
    const bool undone = UndoAll(journal.plans);
    SyncRenamedFolders(journal.plans);
    if (!undone)
        return Recovery::Failed; // the journal stays for the next try
    DropStagingAndJournal(journal.plans);
    WriteSyslog(QStringLiteral("Unterbrochener Verzeichnistausch rückgängig gemacht"));
    error += QStringLiteral("\rDer bisherige Datenbestand bleibt erhalten.");
    return Recovery::Undone;
}

} // namespace

struct JournaledFolderSwap::State {
    std::unique_ptr<OwnerLockFile> lock;
    QList<Plan> plans;
    bool staging = false;
};

JournaledFolderSwap::JournaledFolderSwap()
    : d_(std::make_unique<State>())
{
}

JournaledFolderSwap::~JournaledFolderSwap()
{
    abandon();
}

bool JournaledFolderSwap::begin(const QList<FolderSwapEntry>& entries, QString* error)
{
    QString text;
    d_->lock = std::make_unique<OwnerLockFile>(LockPath());
    if (!TakeLock(*d_->lock, &text)) {
        d_->lock.reset();
        *error = text;
        return false;
    }
    if (FinishPending(text) == Recovery::Failed) {
        release();
        *error = text;
        return false;
    }
    d_->plans.clear();
    for (const FolderSwapEntry& e : entries) {
        Plan p{QDir::cleanPath(e.folder), QDir::cleanPath(e.staged), QDir::cleanPath(e.aside), QString(),
            e.keepOld, {}};
        if (Present(p.aside))
            p.earlier = FreeSibling(p.aside, QStringLiteral(".alt"));
        d_->plans << p;
    }
    if (!WriteJournal({Phase::Staging, d_->plans}, error)) {
        release();
        return false;
    }
    d_->staging = true;
    PassInterruptionPoint("swap-staging");
    return true;
}

FolderSwapResult JournaledFolderSwap::commit(QString* error)
{
    if (!d_->staging)
        return FolderSwapResult::Unchanged;
    // Subfolders are not part of what was staged: they move over from the old folder.
    for (Plan& p : d_->plans) {
        if (!QFileInfo(p.staged).isDir()) {
            *error = QStringLiteral("Verzeichnis ") + DisplayPath(p.staged)
                + QStringLiteral("\rexistiert nicht");
            abandon();
            return FolderSwapResult::Unchanged;
        }
        p.subfolders.clear();
        const QFileInfoList subfolders
            = QDir(p.folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo& fi : subfolders) {
            const QString inStaged = Child(p.staged, fi.fileName());
            // A link is moved, never followed: one the staged folder lacks moves over if it leads to a
            // folder; one where the staged folder has an entry goes with the old folder, its target
            // untouched.
            if (fi.isSymLink() && (Present(inStaged) || !fi.isDir()))
                continue;
            if (!Present(inStaged)) {
                p.subfolders << fi.fileName();
            } else if (!p.keepOld) {
                // The old subfolder would be lost with the old folder.
                *error = RenameFailedText(fi.absoluteFilePath(), inStaged);
                abandon();
                return FolderSwapResult::Unchanged;
            }
        }
    }
    // The staged folders are on the disk before the journal lets the renames begin: after a power
    // cut the next start completes the swap with whole folders only.
    for (const Plan& p : d_->plans) {
        QString failed;
        if (!SyncFolderTree(p.staged, &failed)) {
            *error = FileNotWritableText(failed);
            abandon();
            return FolderSwapResult::Unchanged;
        }
    }
    if (!WriteJournal({Phase::Swapping, d_->plans}, error)) {
        abandon();
        return FolderSwapResult::Unchanged;
    }
    d_->staging = false;
    PassInterruptionPoint("swap-journal");
    QString text;
    if (CompleteAll(d_->plans, text)) {
        SyncRenamedFolders(d_->plans);
        DropOldAndJournal(d_->plans);
        release();
        return FolderSwapResult::Done;
    }
    *error = text;
    const bool undone = UndoAll(d_->plans);
    SyncRenamedFolders(d_->plans);
    if (undone) {
        DropStagingAndJournal(d_->plans);
        release();
        return FolderSwapResult::Unchanged;
    }
    // The journal stays: the next start completes the swap.
    release();
    return FolderSwapResult::Pending;
}

void JournaledFolderSwap::abandon()
{
    if (d_->staging) {
        d_->staging = false;
        DropStagingAndJournal(d_->plans);
    }
    release();
}

void JournaledFolderSwap::release()
{
    if (d_->lock)
        d_->lock->unlock();
    d_->lock.reset();
}

QString FolderSwapJournalPath()
{
    return ProgramFolder + QStringLiteral("DBSWAP.JRN");
}

bool FinishInterruptedFolderSwap()
{
    const bool journal = QFileInfo::exists(FolderSwapJournalPath());
    OwnerLockFile lock(LockPath());
    if (!journal && JournalLeftovers().isEmpty() && !QFileInfo::exists(LockPath())
        && lock.leftovers().isEmpty())
        return true;
    QString error;
    // Without a journal a swap of another program may be running; its files are its own.
    if (!TakeLock(lock, &error, journal ? kLockWaitMs : 0)) {
        if (!journal)
            return true;
        ShowErrorBox(error);
        return false;
    }
    switch (FinishPending(error)) {
    case Recovery::Nothing:
    case Recovery::Completed:
        return true;
    case Recovery::Undone:
        if (!error.isEmpty())
            ShowErrorBox(error);
        return true;
    case Recovery::Failed:
        break;
    }
    ShowErrorBox(error);
    return false;
}
