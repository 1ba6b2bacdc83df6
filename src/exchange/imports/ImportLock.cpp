#include "exchange/imports/ImportLock.h"

#include "platform/db/locks/LockManager.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"

namespace
{

// Imports are locked as the one row of a name no table has, one name per target table.
QString ImportLockName(const Table& target)
{
    return QStringLiteral("$Import") + LockManager::tableKey(target.tableName());
}

QString ImportLockFolder(const Table& target)
{
    return Session::instance().database(target.databaseName())->folder();
}

} // namespace

ImportTableLock::ImportTableLock(const Table& target)
    : lock_(ImportLockFolder(target), ImportLockName(target))
{
    const QHash<qint64, QString> refused = lock_.lock({1});
    held_ = !refused.contains(1);
    holder_ = refused.value(1);
}

QString ImportTableLock::refusalText() const
{
    return QStringLiteral("Der Benutzer %1 importiert gerade Daten in diese Tabelle.\rBitte starten Sie den "
                          "Import erneut, wenn sein Import beendet ist.")
        .arg(holder_);
}
