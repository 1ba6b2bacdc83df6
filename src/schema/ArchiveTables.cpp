/*
 * The definition comes from the catalog entry at the moment of creation, and a table that already
 * exists is left untouched, whatever its columns are.
 */
#include "schema/ArchiveTables.h"

#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "schema/TableCatalog.h"

bool EnsureArchiveZeiterf(const QString& archiveDatabaseName)
{
    const TableSchema& schema = TableCatalog::get(QStringLiteral("Zeiterf.DB"));
    const std::shared_ptr<Database> db = Session::instance().database(archiveDatabaseName);
    if (db->tableExists(schema.name()))
        return false;
    db->createTable(schema.toTableDef());
    return true;
}
