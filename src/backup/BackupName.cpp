/*
 * Numbers the containers of a day and reserves a name by creating its file. ClaimBackupName starts
 * from the number NextBackupNumber finds in the folder, but the exclusive creation, not the
 * listing, decides who owns a name.
 */
#include "backup/BackupName.h"

#include "backup/BackupWriter.h"
#include "core/base/Common.h"
#include "platform/db/store/SqliteReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace
{

// The numbers run from 000 to 999.
constexpr int numbersPerDay = 1000;

} // namespace

int NextBackupNumber(const QString& folder, const QString& stem, const QString& extension)
{
    int highest = -1;
    // Folders, hidden and system entries count too, since they also block a name.
    const QStringList existing = QDir(folder).entryList({stem + QStringLiteral("*.") + extension},
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : existing) {
        bool ok = false;
        // Three characters after the stem are read: 007 gives 7 and so 8 as the next number, while
        // an unreadable number counts as 0.
        const int n = name.mid(stem.size(), 3).toInt(&ok);
        highest = qMax(highest, ok ? n : 0);
    }
    return highest + 1;
}

QString BackupNameOf(const QString& stem, int number, const QString& extension)
{
    return stem + IntToStrZero(number, 3) + QLatin1Char('.') + extension;
}

QString ClaimBackupName(
    const QString& folder, const QString& stem, const QString& extension, int from, QString* error)
{
    QDir().mkpath(folder);
    for (int number = qMax(from, NextBackupNumber(folder, stem, extension)); number < numbersPerDay;
         ++number) {
        const QString name = BackupNameOf(stem, number, extension);
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        // Saved at once, because the look at the path below may overwrite errno.
        const int cause = errno;
        // Taken meanwhile, by a file, a folder or a link of that name: the next number.
        const QFileInfo taken(path);
        if (taken.exists() || taken.isSymLink())
            continue;
        if (error)
            *error = BackupNotWrittenText(FileErrnoReasonText(cause));
        return {};
    }
    if (error)
        *error = QStringLiteral("Für heute sind bereits 1000 Sicherungsdateien dieser Art vorhanden.\n"
                                "Bitte löschen Sie nicht mehr benötigte Sicherungen vom heutigen Tag.");
    return {};
}
