#include "backup/BackupRestore.h"

#include "backup/FolderSwap.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zlib.h>

#include <vector>

namespace
{

constexpr qint64 chunkSize = 256 * 1024;

QString withPath(const char* text, const QString& path)
{
    return QString::fromUtf8(text).arg(QDir::toNativeSeparators(path));
}

QString affected(const QString& name)
{
    return QStringLiteral("\nBetroffene Datei: ") + name;
}

// A stored name as the user may see it: control characters shown as "?".
QString shownName(const QString& name)
{
    QString out = name;
    for (QChar& c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    }
    return out;
}

QString decompressError(const QString& name)
{
    return QStringLiteral("Bei der Dekompression der Daten ist ein Fehler aufgetreten!") + affected(name);
}

// Deflate cannot expand data by more than about 1032 to 1.
bool plausibleSizes(const Theader& r)
{
    return r.size >= 0 && qint64(r.size) <= qint64(r.compressedSize) * 1040 + 1024;
}

// Every record is checked against the container before anything is written: plain names only,
// and every body within the file.
bool checkDirectory(const TheaderArray& directory, qint64 containerSize, const QString& containerPath,
    const BackupEvents* events)
{
    qint64 offset = qint64(directory.size()) * BackupRecordSize;
    for (size_t i = 1; i < directory.size(); ++i) {
        const Theader& r = directory[i];
        const QString name = FromAnsiName(r.name);
        if (!IsPlainStoredName(name)) {
            ReportBackupError(events,
                QStringLiteral("Die Sicherungsdatei %1 enthält den unzulässigen Dateinamen \"%2\".\n"
                               "Die Datenrestauration wird abgebrochen!")
                    .arg(QDir::toNativeSeparators(containerPath), shownName(name)));
            return false;
        }
        if (r.compressedSize < 0 || offset + r.compressedSize > containerSize) {
            ReportBackupError(
                events, withPath("Datei %1 kann nicht gelesen werden!", containerPath) + affected(name));
            return false;
        }
        if (!plausibleSizes(r)) {
            ReportBackupError(events, decompressError(name));
            return false;
        }
        offset += r.compressedSize;
    }
    return true;
}

enum class FileFailure { None, Read, Inflate, Write };

// Streams one body through inflate into out; the stream must end exactly at the end of the body
// and give exactly the stored size.
FileFailure inflateBody(QFile& container, const Theader& r, QFile& out)
{
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        return FileFailure::Inflate;
    std::vector<char> in(static_cast<size_t>(chunkSize));
    std::vector<char> buf(static_cast<size_t>(chunkSize));
    qint64 remaining = r.compressedSize;
    qint64 produced = 0;
    FileFailure failure = FileFailure::None;
    int rc = Z_OK;
    while (rc != Z_STREAM_END && failure == FileFailure::None) {
        if (s.avail_in == 0) {
            if (remaining == 0) {
                failure = FileFailure::Inflate;
                break;
            }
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
        const qint64 made = chunkSize - s.avail_out;
        produced += made;
        if (produced > r.size)
            failure = FileFailure::Inflate;
        else if (made > 0 && out.write(buf.data(), made) != made)
            failure = FileFailure::Write;
    }
    inflateEnd(&s);
    if (failure == FileFailure::None && (s.avail_in != 0 || remaining != 0 || produced != r.size))
        failure = FileFailure::Inflate;
    return failure;
}

QString normalisedFolder(const QString& folder)
{
    const QFileInfo fi(QDir::cleanPath(QDir(folder).absolutePath()));
    // A link to a folder is replaced where it points, never the link's own folder tree.
    if (fi.isSymLink() && fi.exists())
        return fi.canonicalFilePath();
    return fi.absoluteFilePath();
}

} // namespace

bool RestoreBackupFile(QFile& container, const TheaderArray& directory, const QString& folder,
    const QString& shownFolder, const BackupEvents* events)
{
    if (!container.seek(qint64(directory.size()) * BackupRecordSize))
        return false;
    qint64 total = 0;
    for (size_t i = 1; i < directory.size(); ++i) {
        const Theader& r = directory[i];
        const QString name = FromAnsiName(r.name);
        const QString shownPath = QDir(shownFolder).filePath(name);
        if (events && events->fileBegun)
            events->fileBegun(int(i), name, r.size);

        QString error;
        bool writeFailed = false;
        QFile out(QDir(folder).filePath(name));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            error = withPath("Datei %1 kann nicht erzeugt werden!", shownPath);
            writeFailed = true;
        } else {
            switch (inflateBody(container, r, out)) {
            case FileFailure::Read:
                error
                    = withPath("Datei %1 kann nicht gelesen werden!", container.fileName()) + affected(name);
                break;
            case FileFailure::Inflate:
                error = decompressError(name);
                break;
            case FileFailure::Write:
                error = withPath("In Datei %1 kann nicht geschrieben werden!", shownPath);
                writeFailed = true;
                break;
            case FileFailure::None: {
                const QDateTime stamp = FromDosDateTime(r.dosDateTime);
                out.flush();
                if (stamp.isValid())
                    out.setFileTime(stamp, QFileDevice::FileModificationTime);
                out.close();
                if (out.error() != QFileDevice::NoError) {
                    error = withPath("In Datei %1 kann nicht geschrieben werden!", shownPath);
                    writeFailed = true;
                }
                break;
            }
            }
        }
        if (!error.isEmpty()) {
            if (events && events->fileDone)
                events->fileDone(0, QStringLiteral("FEHLER"));
            ReportBackupError(events, error);
            if (writeFailed)
                ReportBackupError(events,
                    QStringLiteral("Es sind Fehler aufgetreten!\n%1 Dateien konnten nicht restauriert werden")
                        .arg(1));
            return false;
        }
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
    if (!IsPlainStoredName(containerName) || !container.open(QIODevice::ReadOnly)) {
        ReportBackupError(events,
            withPath("Datei %1 kann nicht geöffnet werden!", path)
                + QStringLiteral("\nDie Datenrestauration wird abgebrochen!"));
        return false;
    }
    TheaderArray directory;
    if (ReadBackupDirectory(container, directory) < 1) {
        ReportBackupError(events, QStringLiteral("Die Sicherungsdatei enthält keine Daten!"));
        return false;
    }
    if (!checkDirectory(directory, container.size(), path, events))
        return false;

    const QString target = normalisedFolder(targetFolder);
    const QString containerAbs = QFileInfo(path).absoluteFilePath();
    if (containerAbs.startsWith(target + QLatin1Char('/'))) {
        ReportBackupError(events,
            withPath(
                "Die Sicherungsdatei %1 liegt im Zielverzeichnis.\nDie Datenrestauration wird abgebrochen!",
                path));
        return false;
    }
    const QFileInfo targetInfo(target);
    const QString parent = targetInfo.absolutePath();
    QDir().mkpath(parent);
    QTemporaryDir staging(parent + QLatin1Char('/') + targetInfo.fileName() + QStringLiteral(".neu-XXXXXX"));
    if (!staging.isValid()) {
        ReportBackupError(events, withPath("Das Verzeichnis %1 kann nicht angelegt werden!", staging.path()));
        return false;
    }

    qint64 total = 0;
    for (size_t i = 1; i < directory.size(); ++i)
        total += directory[i].size;
    if (events && events->comment)
        events->comment(GetBackupComment(FromAnsiName(directory[0].name)));
    if (events && events->start)
        events->start(total);

    if (!RestoreBackupFile(container, directory, staging.path(), target, events))
        return false;
    container.close();

    staging.setAutoRemove(false);
    QString aside;
    switch (SwapInFolder(staging.path(), target, &aside)) {
    case FolderSwapResult::Done:
        break;
    case FolderSwapResult::Unchanged:
        QDir(staging.path()).removeRecursively();
        ReportBackupError(events,
            withPath(
                "Das Datenverzeichnis %1 konnte nicht ersetzt werden.\nMöglicherweise ist eine Datei darin "
                "noch geöffnet.\nDer bisherige Datenbestand bleibt unverändert.",
                target));
        return false;
    case FolderSwapResult::OldKeptAside:
        ReportBackupError(events,
            QStringLiteral("Das Datenverzeichnis %1 konnte nicht ersetzt werden.\nDer bisherige Datenbestand "
                           "liegt in %2,\ndie wiederhergestellten Daten liegen in %3.")
                .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(aside),
                    QDir::toNativeSeparators(staging.path())));
        return false;
    }
    if (events && events->restored)
        events->restored(int(directory.size() - 1), total);
    return true;
}
