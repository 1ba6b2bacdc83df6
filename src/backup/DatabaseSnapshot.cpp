#include "backup/DatabaseSnapshot.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"

#include <QDir>
#include <QFileInfo>

bool SnapshotDatabaseFolder(const QString& dbFolder, const QString& targetFolder)
{
    const QString fileName = QStringLiteral("Tables.sqlite");
    if (!QFileInfo::exists(QDir(dbFolder).filePath(fileName)))
        return true;
    try {
        Session::instance().database(dbFolder)->backupTo(QDir(targetFolder).filePath(fileName));
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}
