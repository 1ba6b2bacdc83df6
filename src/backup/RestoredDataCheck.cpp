/*
 * Decides whether an unpacked container may be used, going by the ending of its name, the state of
 * its database file and, for working data, its version file. The checks run in that order and stop
 * at the first failure, which is reported before false comes back. A container with both a bad
 * database and a bad version is therefore reported for its database only.
 */
#include "backup/RestoredDataCheck.h"

#include "backup/BackupContainer.h"
#include "backup/RestoreRefusal.h"
#include "core/base/FileError.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/DatabaseFileCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

enum class Kind { Other, WorkingData, ArchiveData };

// Only the ending counts, in upper or lower case: "x.ccb" gives WorkingData, while "x.ccb.tmp"
// gives Other.
Kind kindOf(const QString& containerName)
{
    if (containerName.endsWith(QLatin1String(".CCB"), Qt::CaseInsensitive))
        return Kind::WorkingData;
    if (containerName.endsWith(QLatin1String(".CCA"), Qt::CaseInsensitive))
        return Kind::ArchiveData;
    return Kind::Other;
}

// The version in Version.Dat: a whole number on its first line, at most this program's own.
bool knownVersion(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.read(64);
    const qsizetype end = text.indexOf('\n');
    bool number = false;
    // Without a line break the whole piece read is taken. trimmed() drops a carriage return, so
    // "12\r\n" is read as 12, while "12a" or an empty file fails the conversion.
    const int version = (end < 0 ? text : text.left(end)).trimmed().toInt(&number);
    return number && version > 0 && version <= BackupDataVersion;
}

// The container by the name the worker picked it by; the inner file names are no concern of theirs.
bool refuse(const BackupEvents* events, const char* text, const QString& containerPath)
{
    ReportBackupError(
        events, RestoreRefusedText(QString::fromUtf8(text).arg(QFileInfo(containerPath).fileName())));
    return false;
}

} // namespace

bool CheckRestoredData(const QString& containerName, const QString& unpackedFolder,
    const QString& containerPath, const BackupEvents* events)
{
    const Kind kind = kindOf(containerName);
    if (kind == Kind::Other)
        return true;
    const QDir folder(unpackedFolder);
    // events may be null; the database check then gets an empty function as its callback.
    const std::function<void()> idle = events ? events->idle : std::function<void()>();
    switch (CheckDatabaseFile(folder.filePath(QLatin1String(Database::kFileName)), idle)) {
    case DatabaseFileFault::None:
        break;
    case DatabaseFileFault::Missing:
        return refuse(events, "Die Sicherungsdatei %1 enthält keine Datenbank.", containerPath);
    case DatabaseFileFault::NotOpening:
        return refuse(
            events, "Die Datenbank in der Sicherungsdatei %1 kann nicht geöffnet werden.", containerPath);
    case DatabaseFileFault::Damaged:
        return refuse(events, "Die Datenbank in der Sicherungsdatei %1 ist beschädigt.", containerPath);
    }
    // Archive data is accepted at this point without a version file.
    if (kind == Kind::WorkingData && !knownVersion(folder.filePath(QStringLiteral("Version.Dat"))))
        return refuse(
            events, "Die Sicherungsdatei %1 enthält keine gültige Datenbank-Version.", containerPath);
    return true;
}
