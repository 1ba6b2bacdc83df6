/*
 * Packs the files of a folder into one container: a directory of fixed records followed by the
 * compressed bodies in the same order. If a snapshot hook is set, it first copies the databases
 * into a work folder beside the container; collect then merges those copies with the files of the
 * source folder. The directory is written twice, first to reserve its space and again when the
 * compressed sizes are known. Bodies come from BodyCompressor, which works ahead, but are written
 * in order by this code. The container takes its final name only with the commit at the end.
 */
#include "backup/BackupWriter.h"

#include "backup/BackupContainer.h"
#include "backup/BodyCompressor.h"
#include "core/base/FileError.h"
#include "core/base/InterruptionPoint.h"
#include "core/base/PrivateWorkFolder.h"
#include "core/base/ReplacingFile.h"
#include "platform/db/store/SqliteReason.h"
#include "platform/db/values/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <new>

namespace
{

// A local static, so the hook exists on the first call, even one made while other statics are
// still being set up.
DatabaseSnapshotHook& snapshotHook()
{
    static DatabaseSnapshotHook hook;
    return hook;
}

// Bytes of uncompressed file data read ahead of the writer at most (one file is always allowed).
constexpr qint64 compressMemoryBudget = qint64(256) * 1024 * 1024;
// Sizes and their sums are stored as signed 32-bit numbers, so 2147483647 is the limit for the
// files together and for the compressed bodies together.
constexpr qint64 maxContainerBytes = std::numeric_limits<qint32>::max();

// The worker makes the data smaller, whichever folder they lie in.
QString tooLargeText()
{
    return QStringLiteral("Die Daten sind zu umfangreich für eine Sicherungsdatei (höchstens 2 GB)!");
}

// One file to pack. The path may lead into the snapshot folder while name and modified describe
// the original in the source folder.
struct PackedFile {
    QString name;
    QString path;
    qint64 size = 0;
    QDateTime modified;
};

// The database journal files: their contents belong in the database file, never in a backup.
const char* journalSuffix(const QString& name)
{
    // Returns the lower-case constant, not the text found in the name: "a.db-WAL" gives "-wal".
    // collect relies on this when it compares the suffix and takes its length.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return suffix;
    }
    return nullptr;
}

QStringList nameFilters(const QString& mask)
{
    // "*.*" means every file, also those without an extension.
    if (mask.isEmpty() || mask == QLatin1String("*.*"))
        return {QStringLiteral("*")};
    return {mask};
}

QFileInfoList listFiles(const QString& folder, const QString& mask)
{
    QDir dir(folder);
    dir.setNameFilters(nameFilters(mask));
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    QFileInfoList files = dir.entryInfoList();
    // Sorted by character code and not by the language of the workstation, so the order is the
    // same everywhere.
    std::sort(files.begin(), files.end(),
        [](const QFileInfo& a, const QFileInfo& b) { return a.fileName() < b.fileName(); });
    return files;
}

// Why a file listed for the backup could not be packed: it changed meanwhile, or the drive
// refuses it (gone, no right to read it).
QString sourceCause(const PackedFile& f, BodyCompressor::Failure failure)
{
    const QFileInfo now(f.path);
    if (failure == BodyCompressor::Failure::Read && now.exists() && now.size() != f.size)
        return QStringLiteral("Die Datei wurde während der Sicherung verändert.");
    // The failure value tells only the kind of error, so the file is opened again to get a cause
    // from errno. If it opens this time, the cause is given as a general input/output error.
    const int fd = ::open(QFile::encodeName(f.path).constData(), O_RDONLY | O_CLOEXEC);
    const int cause = fd < 0 ? errno : EIO;
    if (fd >= 0)
        ::close(fd);
    return FileErrnoReasonText(cause);
}

// Serves one backup only: files_ and directory_ are appended to and never cleared. Record i + 1 of
// directory_ belongs to entry i of files_, since record 0 is the header.
class Writer
{
public:
    Writer(const QString& containerPath, const BackupEvents* events)
        : containerPath_(containerPath)
        , events_(events)
    {
    }

    bool run(const QString& mask, const QString& sourceFolder, const QString& comment, int dataVersion);

private:
    bool collect(const QString& mask, const QString& sourceFolder, const PrivateWorkFolder* snapshot);
    bool writeDirectory(ReplacingFile& container);
    void fail(const QString& text) { ReportBackupError(events_, text); }
    // A refusal of the drive: what was not done and why, without the container's path.
    void refused(const QString& reason) { fail(BackupNotWrittenText(reason)); }

    QString containerPath_;
    const BackupEvents* events_;
    std::vector<PackedFile> files_;
    TheaderArray directory_;
};

bool Writer::collect(const QString& mask, const QString& sourceFolder, const PrivateWorkFolder* snapshot)
{
    // The copies made by the snapshot, by name. An entry is removed once its original turns up in
    // the source folder, so what remains after the loop exists only in the snapshot.
    std::map<QString, QFileInfo> snapped;
    if (snapshot) {
        for (const QFileInfo& fi : listFiles(snapshot->path(), QString())) {
            if (!fi.fileName().startsWith(QLatin1Char('.'))) // the folder's own lock file
                snapped[fi.fileName()] = fi;
        }
    }
    // A complete second copy is needed because snapped shrinks: "a.db" sorts before "a.db-wal", so
    // by the time the journal is looked at, the entry of its database is already gone from
    // snapped.
    const std::map<QString, QFileInfo> snapshotFiles = snapped;
    const QString containerAbs = QFileInfo(containerPath_).absoluteFilePath();
    for (const QFileInfo& fi : listFiles(sourceFolder, mask)) {
        const QString name = fi.fileName();
        // The container itself may lie in the source folder, where its name is already taken by an
        // empty file; it must not be packed into itself.
        if (name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1String(".LCK"))
            || fi.absoluteFilePath() == containerAbs)
            continue;
        if (const char* suffix = journalSuffix(name)) {
            // A journal with contents holds data that the database file lacks until it is
            // checkpointed: only a snapshot by the engine gives a complete copy then.
            const QString base = name.left(name.size() - qsizetype(strlen(suffix)));
            // For "a.db-wal" with 4096 bytes the backup stops unless the snapshot contains "a.db".
            // An empty journal and any "-shm" file hold nothing that is missing from the database
            // and are just left out.
            if (QLatin1String(suffix) != QLatin1String("-shm") && fi.size() > 0
                && !snapshotFiles.count(base)) {
                fail(QStringLiteral("Die Datenbank ist noch geöffnet oder wurde nicht ordnungsgemäß "
                                    "geschlossen.\nDie Datensicherung wird abgebrochen!"));
                return false;
            }
            continue;
        }
        auto s = snapped.find(name);
        if (s != snapped.end()) {
            // Contents and size come from the snapshot, but the time comes from the original,
            // because the copy's own time is only that of the backup.
            files_.push_back({name, s->second.absoluteFilePath(), s->second.size(), fi.lastModified()});
            snapped.erase(s);
        } else {
            files_.push_back({name, fi.absoluteFilePath(), fi.size(), fi.lastModified()});
        }
    }
    // Files that only the snapshot has are added whatever the mask says, with the time of the
    // copy, as there is no original to ask. Journals of the copies are left out here too.
    for (const auto& [name, fi] : snapped) {
        if (!journalSuffix(name))
            files_.push_back({name, fi.absoluteFilePath(), fi.size(), fi.lastModified()});
    }
    // Sorted again because the files found only in the snapshot were appended at the end.
    std::sort(files_.begin(), files_.end(),
        [](const PackedFile& a, const PackedFile& b) { return a.name < b.name; });
    return true;
}

bool Writer::writeDirectory(ReplacingFile& container)
{
    if (WriteBackupDirectory(container.device(), directory_))
        return true;
    // The records went through the device and not through container.write, so the container is
    // told of the failure before it is asked for the reason.
    container.noteWriteFailure();
    refused(container.reasonText());
    return false;
}

bool Writer::run(const QString& mask, const QString& sourceFolder, const QString& comment, int dataVersion)
{
    if (!QFileInfo(sourceFolder).isDir()) {
        refused(QStringLiteral("Der Datenordner ist nicht vorhanden oder nicht erreichbar."));
        return false;
    }
    // What a killed backup left beside its container goes first.
    const QString base = QFileInfo(containerPath_).absolutePath();
    RemoveAbandonedWorkFolders(base, SnapshotFolderPrefix());
    // Declared before the compressor and therefore destroyed after it: the compressor reads the
    // copies in this folder, which must last until all bodies are done. Without a hook it stays
    // empty and the source files are read directly.
    std::unique_ptr<PrivateWorkFolder> snapshot;
    if (snapshotHook()) {
        snapshot = std::make_unique<PrivateWorkFolder>(base, SnapshotFolderPrefix());
        // Prepared in advance for a hook that only returns false. A work folder that could not be
        // made gives its own reason, and an exception from the engine replaces the text below.
        QString reason = snapshot->isValid() ? QStringLiteral("Die Datenbank kann nicht gelesen werden.")
                                             : snapshot->reasonText();
        bool copied = false;
        try {
            copied = snapshot->isValid() && snapshotHook()(sourceFolder, snapshot->path());
        } catch (const EDatabaseError& e) {
            // The engine's refusal in the worker's words: a full drive, another workstation.
            reason = e.message();
        }
        if (!copied) {
            refused(reason);
            return false;
        }
        PassInterruptionPoint("backup-snapshot");
    }
    if (!collect(mask, sourceFolder, snapshot.get()))
        return false;

    // Stored in one byte, so values outside are drawn to the nearest end: 300 becomes 255 and -1
    // becomes 0.
    const quint8 version = quint8(qBound(0, dataVersion, 255));
    Theader header;
    // Cut twice: first the comment alone, then the finished name after conversion, so that the
    // field keeps to its capacity with the version included.
    header.name = ToAnsiName(MakeBackupHeaderName(version, comment.left(BackupNameCapacity)))
                      .left(BackupNameCapacity);
    // In the header record this field holds the number of files, not a time.
    header.dosDateTime = quint32(files_.size());
    header.version = version;
    directory_.push_back(header);
    qint64 listed = 0;
    for (const PackedFile& f : files_) {
        bool ansi = false;
        Theader r;
        r.name = ToAnsiName(f.name, &ansi);
        // A name that ANSI cannot express or that does not fit the record stops the backup;
        // shortened or altered, it would be restored under a different name.
        if (!ansi || r.name.size() > BackupNameCapacity) {
            fail(WithPath("Datei %1 kann nicht geöffnet werden!", f.path));
            return false;
        }
        listed += f.size;
        // The sum is tested as well as the single file: two files of 1500000000 bytes each pass
        // alone, but together they exceed the limit. This also keeps the conversion below and the
        // header's total within 32 bits.
        if (f.size > maxContainerBytes || listed > maxContainerBytes) {
            fail(tooLargeText());
            return false;
        }
        r.size = qint32(f.size);
        r.dosDateTime = ToDosDateTime(f.modified);
        directory_.push_back(r);
    }

    if (events_ && events_->start)
        events_->start(listed);

    ReplacingFile container(containerPath_);
    QString openError;
    if (!container.open(&openError)) {
        // For a refused link openError is already a complete message; other reasons get the
        // sentence that no backup was written in front.
        if (container.refusedLink())
            fail(openError);
        else
            refused(container.reasonText());
        return false;
    }
    QFile& out = container.device();
    // Reserves the space of the directory. The compressed sizes are still unknown, but the number
    // of records is final, so the first body starts where the restore will look for it.
    if (!writeDirectory(container))
        return false;

    std::unique_ptr<BodyCompressor> compressorHolder;
    try {
        std::vector<BodyCompressor::Source> sources;
        // Same order as files_, so that index i means the same file in take() below.
        for (const PackedFile& f : files_)
            sources.push_back({f.path, f.size});
        compressorHolder = std::make_unique<BodyCompressor>(
            std::move(sources), compressMemoryBudget, QThread::idealThreadCount());
    } catch (const std::bad_alloc&) {
        fail(QStringLiteral("Nicht genug RAM-Speicher [Init]!"));
        return false;
    }
    BodyCompressor& compressor = *compressorHolder;
    // The references into directory_ stay valid because no record is added from here on.
    Theader& total = directory_[0];
    qint64 compressedTotal = 0;
    for (size_t i = 0; i < files_.size(); ++i) {
        const PackedFile& f = files_[i];
        Theader& r = directory_[i + 1];
        if (events_ && events_->fileBegun)
            events_->fileBegun(int(i + 1), f.name, f.size);
        // Bodies are taken strictly in directory order, whichever is finished first, because the
        // container stores no positions. Without events an empty idle function is passed.
        const BodyCompressor::Body body
            = compressor.take(i, events_ ? events_->idle : std::function<void()>());
        QString error;
        switch (body.failure) {
        case BodyCompressor::Failure::Open:
            error = WithPath("Datei %1 kann nicht geöffnet werden!", f.path) + QLatin1Char('\n')
                + sourceCause(f, body.failure);
            break;
        case BodyCompressor::Failure::Read:
            error = WithPath("Datei %1 kann nicht gelesen werden!", f.path) + QLatin1Char('\n')
                + sourceCause(f, body.failure);
            break;
        case BodyCompressor::Failure::Memory:
            error = QStringLiteral("Nicht genug RAM-Speicher [Lesen]");
            break;
        case BodyCompressor::Failure::None:
            compressedTotal += body.data.size();
            // Tested again although the uncompressed sum was within the limit, because data that
            // cannot be compressed grow slightly. The test comes before the write, so the excess
            // body is not written.
            if (compressedTotal > maxContainerBytes)
                error = tooLargeText();
            else if (!container.write(body.data))
                error = BackupNotWrittenText(container.reasonText());
            break;
        }
        if (!error.isEmpty()) {
            if (events_ && events_->fileDone)
                events_->fileDone(0, QStringLiteral("FEHLER"));
            fail(error);
            return false;
        }
        PassInterruptionPoint("backup-body");
        // Entered only after the body has been written. The header's totals grow with each file,
        // and its size doubles as the progress value.
        r.compressedSize = qint32(body.data.size());
        total.compressedSize = qint32(compressedTotal);
        total.size += r.size;
        if (events_ && events_->fileDone)
            events_->fileDone(r.compressedSize, QStringLiteral("OK"));
        if (events_ && events_->progress)
            events_->progress(total.size);
    }

    // The second directory has as many records as the first, so it covers exactly the reserved
    // space and leaves the first body untouched.
    if (!out.seek(0)) {
        fail(QStringLiteral("Fehler bei Repositionierung in Ausgabedatei!"));
        return false;
    }
    if (!writeDirectory(container))
        return false;
    // Only now does the finished container take its place. Every return before this point leaves
    // without a commit, so no half-written container appears under the final name.
    if (!container.commit(nullptr)) {
        refused(container.reasonText());
        return false;
    }
    return true;
}

} // namespace

QString BackupNotWrittenText(const QString& reason)
{
    return QStringLiteral("Die Datensicherung wurde nicht erstellt.\n") + reason;
}

void SetDatabaseSnapshotHook(DatabaseSnapshotHook hook)
{
    // An empty hook switches the snapshot off; a database with a filled journal is then refused
    // instead of copied.
    snapshotHook() = std::move(hook);
}

bool WriteBackupFile(const QString& mask, const QString& sourceFolder, const QString& containerPath,
    const QString& comment, int dataVersion, const BackupEvents* events)
{
    Writer writer(containerPath, events);
    return writer.run(mask, sourceFolder, comment, dataVersion);
}
