/*
 * Unpacks a container into a new folder beside the target and puts that folder in the target's
 * place only at the very end. RestoreBackupContainer reads and checks the directory, begins the
 * folder swap, lets RestoreBackupFile inflate the bodies one after another, has the result checked
 * and then commits the swap. Bodies carry no position of their own: each is found because the one
 * before it was read exactly to its end, so directory order is binding. Every failure is reported
 * through the events before false is returned, and a return before the commit leaves the target as
 * it was.
 */
#include "backup/BackupRestore.h"

#include "backup/ContainerCheck.h"
#include "backup/RestoreRefusal.h"
#include "backup/RestoredDataCheck.h"
#include "core/base/FileError.h"
#include "core/base/FileModes.h"
#include "core/base/InterruptionPoint.h"
#include "core/base/JournaledFolderSwap.h"
#include "core/base/NoFollowFile.h"
#include "platform/db/store/SqliteReason.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <zlib.h>

#include <cerrno>
#include <new>
#include <vector>

namespace
{

// Size of each of the two buffers, and so the most that one read or one inflate call handles.
constexpr qint64 chunkSize = 256 * 1024;

QString affected(const QString& name)
{
    return QStringLiteral("\nBetroffene Datei: ") + name;
}

// The worker picks a container among others by its file name; where it lies is no concern of theirs.
QString shownContainer(const QString& containerPath)
{
    return QFileInfo(containerPath).fileName();
}

QString decompressError(const QString& name)
{
    return DamagedBackupText(
        QStringLiteral("Bei der Dekompression der Daten ist ein Fehler aufgetreten!") + affected(name));
}

QString unreadableError(const QString& containerPath, const QString& name)
{
    return DamagedBackupText(WithPath("Datei %1 kann nicht gelesen werden!", containerPath) + affected(name));
}

// Every record is checked against the container before anything is written, by the same rule
// as every container the program takes in.
bool checkDirectory(const TheaderArray& directory, qint64 containerSize, const QString& containerPath,
    const BackupEvents* events)
{
    // Record 0 is the header, so a fault that points to 0 concerns no single file and yields an
    // empty name. The name is used below only for the faults of one file's position or sizes.
    const ContainerCheck check = CheckBackupDirectory(directory, containerSize);
    const QString name = check.record > 0 ? FromAnsiName(directory[check.record].name) : QString();
    switch (check.fault) {
    case ContainerFault::None:
        return true;
    case ContainerFault::Name:
        ReportBackupError(events,
            DamagedBackupText(QStringLiteral("Die Sicherungsdatei %1 enthält einen unzulässigen Dateinamen.")
                                  .arg(shownContainer(containerPath))));
        break;
    case ContainerFault::Duplicate:
        ReportBackupError(events,
            DamagedBackupText(QStringLiteral("Die Sicherungsdatei %1 enthält eine Datei mehrfach.")
                                  .arg(shownContainer(containerPath))));
        break;
    case ContainerFault::BodyOutside:
        ReportBackupError(events, unreadableError(containerPath, name));
        break;
    case ContainerFault::Sizes:
        ReportBackupError(events, decompressError(name));
        break;
    case ContainerFault::NotWhole:
        ReportBackupError(events,
            RestoreRefusedText(QStringLiteral("Die Datei %1 ist keine gültige Sicherungsdatei.")
                                   .arg(shownContainer(containerPath))));
        break;
    }
    return false;
}

// Keeps the three causes apart because each leads to its own message: Read blames the container,
// Inflate the packed data, Write the drive that takes the restored file.
enum class FileFailure { None, Read, Inflate, Write };

// The read and inflate buffers, taken once for the whole restore.
struct InflateBuffers {
    std::vector<char> in;
    std::vector<char> buf;
};

// Streams one body through inflate into out; the stream must end exactly at the end of the body
// and give exactly the stored size.
FileFailure inflateBody(QFile& container, const Theader& r, QFile& out, InflateBuffers& buffers)
{
    // The zeroed struct selects zlib's default allocators and starts with avail_in = 0, which
    // makes the first pass of the loop read from the container.
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        return FileFailure::Inflate;
    std::vector<char>& in = buffers.in;
    std::vector<char>& buf = buffers.buf;
    qint64 remaining = r.compressedSize;
    qint64 produced = 0;
    FileFailure failure = FileFailure::None;
    int rc = Z_OK;
    while (rc != Z_STREAM_END && failure == FileFailure::None) {
        if (s.avail_in == 0) {
            // The body is used up although zlib has not reported the end of the stream, so the
            // stream is cut short.
            if (remaining == 0) {
                failure = FileFailure::Inflate;
                break;
            }
            // Never reads past this body, because the next one follows directly. A body of 300000
            // bytes is read as 262144 and then 37856.
            const qint64 got = container.read(in.data(), qMin(chunkSize, remaining));
            if (got <= 0) {
                failure = FileFailure::Read;
                break;
            }
            remaining -= got;
            s.next_in = reinterpret_cast<Bytef*>(in.data());
            s.avail_in = uInt(got);
        }
        s.next_out = reinterpret_cast<Bytef*>(buf.data());
        s.avail_out = uInt(chunkSize);
        rc = inflate(&s, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            failure = FileFailure::Inflate;
            break;
        }
        // What inflate left free tells how much it made: with 186432 bytes still free, 75712 were
        // produced.
        const qint64 made = chunkSize - s.avail_out;
        produced += made;
        // Tested before the write, so a stream that yields more than the stored size stops here
        // and the surplus never reaches the drive.
        if (produced > r.size)
            failure = FileFailure::Inflate;
        else if (made > 0 && out.write(buf.data(), made) != made)
            failure = FileFailure::Write;
    }
    // Reached on every path after a successful inflateInit, since the loop leaves by break and not
    // by return.
    inflateEnd(&s);
    // The end of the stream alone is not enough: input left over in the buffer or in the body, or
    // fewer bytes than the stored size, also means that the record and its body do not match.
    if (failure == FileFailure::None && (s.avail_in != 0 || remaining != 0 || produced != r.size))
        failure = FileFailure::Inflate;
    return failure;
}

// A random name beside target that is not taken yet.
QString freeSibling(const QString& target, const char* infix)
{
    for (;;) {
        const QString candidate
            = target + QLatin1String(infix) + QString::number(QRandomGenerator::global()->generate(), 16);
        // exists() follows links, so a link that points nowhere would look free; isSymLink()
        // catches it.
        const QFileInfo fi(candidate);
        if (!fi.exists() && !fi.isSymLink())
            return candidate;
    }
}

QString normalisedFolder(const QString& folder)
{
    // The cleaned path has no trailing slash. The caller relies on that when it appends ".neu-" to
    // get a sibling, and when it adds one slash to test whether the container lies inside.
    const QFileInfo fi(QDir::cleanPath(QDir(folder).absolutePath()));
    // A link to a folder is replaced where it points, never the link's own folder tree.
    if (fi.isSymLink() && fi.exists())
        return fi.canonicalFilePath();
    return fi.absoluteFilePath();
}

// The drive refused a restored file: why, and that the client's data stay as they were.
QString notWrittenError(int cause)
{
    return RestoreRefusedText(
        QStringLiteral("Die Daten können nicht wiederhergestellt werden: ") + FileErrnoReasonText(cause));
}

} // namespace

bool RestoreBackupFile(
    QFile& container, const TheaderArray& directory, const QString& folder, const BackupEvents* events)
{
    // The bodies start right after the directory, which has one record for the header and one for
    // each file: with three files the first body begins at 4 * BackupRecordSize.
    if (!container.seek(qint64(directory.size()) * BackupRecordSize)) {
        ReportBackupError(events,
            unreadableError(
                container.fileName(), directory.size() > 1 ? FromAnsiName(directory[1].name) : QString()));
        return false;
    }
    InflateBuffers buffers;
    try {
        // Taken before the first file is created, so a lack of memory shows up while the folder is
        // still empty.
        buffers.in.resize(static_cast<size_t>(chunkSize));
        buffers.buf.resize(static_cast<size_t>(chunkSize));
    } catch (const std::bad_alloc&) {
        ReportBackupError(events, QStringLiteral("Nicht genug RAM-Speicher [Init]!"));
        return false;
    }
    const QString realFolder = RealFilePath(QFileInfo(folder).absoluteFilePath());
    qint64 total = 0;
    // Starts at 1 to skip the header. The container is not repositioned between files; a
    // successful inflateBody leaves it at the start of the next body.
    for (size_t i = 1; i < directory.size(); ++i) {
        const Theader& r = directory[i];
        const QString name = FromAnsiName(r.name);
        if (events && events->fileBegun)
            events->fileBegun(int(i), name, r.size);

        QString error;
        // A link put where a restored file belongs is not followed.
        QFile out;
        if (!OpenWithoutLinks(out, realFolder + QLatin1Char('/') + name, QIODevice::WriteOnly)) {
            error = notWrittenError(errno);
        } else {
            switch (inflateBody(container, r, out, buffers)) {
            case FileFailure::Read:
                error = unreadableError(container.fileName(), name);
                break;
            case FileFailure::Inflate:
                error = decompressError(name);
                break;
            case FileFailure::Write:
                error = notWrittenError(errno);
                break;
            case FileFailure::None: {
                const QDateTime stamp = FromDosDateTime(r.dosDateTime);
                // The buffered data must be out before the time is set, since a later write would
                // change the last-write time again. An invalid stamp is passed over and the file
                // keeps the time of the restore.
                out.flush();
                if (stamp.isValid())
                    out.setFileTime(stamp, QFileDevice::FileModificationTime);
                out.close();
                // Errors that appear only on flushing or closing are caught here; without this
                // test a file cut short by a full drive could count as restored.
                if (out.error() != QFileDevice::NoError)
                    error = notWrittenError(errno);
                break;
            }
            }
        }
        if (!error.isEmpty()) {
            // The window gets the end of the file that was begun first and the message after it.
            // The remaining files are not tried, because the container's position is no longer
            // known to be right.
            if (events && events->fileDone)
                events->fileDone(0, QStringLiteral("FEHLER"));
            ReportBackupError(events, error);
            return false;
        }
        PassInterruptionPoint("restore-file");
        total += r.size;
        if (events && events->fileDone)
            events->fileDone(r.compressedSize, QStringLiteral("OK"));
        if (events && events->progress)
            events->progress(total);
    }
    return true;
}

bool RestoreBackupContainer(const QString& backupFolder, const QString& containerName,
    const QString& targetFolder, const BackupEvents* events)
{
    const QString path = QDir(backupFolder).filePath(containerName);
    QFile container(path);
    // The name is tested before the open, so a name with a folder part is never opened. In that
    // case no system call has set errno, and ENOENT stands in as the cause.
    if (!IsPlainStoredName(containerName) || !container.open(QIODevice::ReadOnly)) {
        // Why the drive refused goes on a line of its own below the message the worker knows.
        const int cause = IsPlainStoredName(containerName) ? errno : ENOENT;
        ReportBackupError(events,
            RestoreRefusedText(WithPath("Datei %1 kann nicht geöffnet werden!", path) + QLatin1Char('\n')
                + FileErrnoReasonText(cause)));
        return false;
    }
    TheaderArray directory;
    // Fewer than one counts as a container with nothing to restore; stopping here keeps an empty
    // folder from replacing the client's data.
    if (ReadBackupDirectory(container, directory) < 1) {
        ReportBackupError(
            events, RestoreRefusedText(QStringLiteral("Die Sicherungsdatei enthält keine Daten!")));
        return false;
    }
    if (!checkDirectory(directory, container.size(), path, events))
        return false;

    const QString target = normalisedFolder(targetFolder);
    const QString containerAbs = QFileInfo(path).absoluteFilePath();
    // The target is replaced as a whole, so a container inside it would be moved away with it. The
    // added slash keeps neighbours apart: for the target /daten/ccb, a container in /daten/ccb2 is
    // not inside.
    if (containerAbs.startsWith(target + QLatin1Char('/'))) {
        ReportBackupError(events,
            RestoreRefusedText(QStringLiteral("Die Sicherungsdatei %1 liegt im Datenverzeichnis, das "
                                              "wiederhergestellt werden soll.")
                                   .arg(containerName)));
        return false;
    }
    // Creates the parent only, so that the staged folder can be made there even when the target
    // has never existed.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // The files go into a new folder beside the target, which replaces it once all are complete.
    const QString staged = freeSibling(target, ".neu-");
    JournaledFolderSwap swap;
    QString error;
    // Begun before the staged folder is created, so the swap already knows the names of the
    // target, the new folder and the one for the old data when anything appears on the drive.
    if (!swap.begin({{target, staged, freeSibling(target, ".alt-"), false}}, &error)) {
        ReportBackupError(events, RestoreRefusedText(error));
        return false;
    }
    if (!QDir().mkdir(staged)) {
        ReportBackupError(events, notWrittenError(errno));
        return false;
    }
    // Before the first file: what is made inside takes the folder's group from it.
    if (QFileInfo::exists(target))
        TakeFolderModeOf(staged, target);

    qint64 total = 0;
    // The header is left out because its size is already the sum of the files: for files of 300
    // and 500 bytes the total is 800, with record 0 it would be 1600.
    for (size_t i = 1; i < directory.size(); ++i)
        total += directory[i].size;
    if (events && events->comment)
        events->comment(GetBackupComment(FromAnsiName(directory[0].name)));
    if (events && events->start)
        events->start(total);

    if (!RestoreBackupFile(container, directory, staged, events))
        return false;
    container.close();
    // Must come before the commit: the data are checked in the staged folder, while the target
    // still holds the old data.
    if (!CheckRestoredData(containerName, staged, path, events))
        return false;

    switch (swap.commit(&error)) {
    case FolderSwapResult::Done:
        break;
    case FolderSwapResult::Unchanged:
        ReportBackupError(events,
            QStringLiteral("Das Datenverzeichnis konnte nicht ersetzt werden.\n")
                + (error.isEmpty() ? QStringLiteral("Möglicherweise ist eine Datei darin noch geöffnet.")
                                   : error)
                + QStringLiteral("\nDer bisherige Datenbestand bleibt unverändert."));
        return false;
    // The swap is not finished but will be at the next start. The caller gets false and no
    // restored event, because the target does not hold the restored data yet.
    case FolderSwapResult::Pending:
        ReportBackupError(events,
            QStringLiteral("Das Datenverzeichnis konnte nicht ersetzt werden.\nDer Austausch wird beim "
                           "nächsten Programmstart abgeschlossen."));
        return false;
    }
    if (events && events->restored)
        events->restored(int(directory.size() - 1), total);
    return true;
}
