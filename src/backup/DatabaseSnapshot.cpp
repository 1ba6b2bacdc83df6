#include "backup/DatabaseSnapshot.h"

#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool SnapshotDatabaseFolder(const QString& dbFolder, const QString& targetFolder)
{
    const QString fileName = QStringLiteral("Tables.sqlite");
    if (!QFileInfo::exists(QDir(dbFolder).filePath(fileName)))
        return true;
    // The engine's refusal (a full drive, another workstation) goes on to tell why.
    const QString copy = QDir(targetFolder).filePath(fileName);
    Session::instance().database(dbFolder)->backupTo(copy);
    // A whole copy of the client's data: for the owner's eyes only, like its folder.
    return QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
