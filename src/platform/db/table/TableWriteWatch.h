#pragma once

#include "platform/db/table/Table.h"

#include <QString>

class Database;

// A handler that every post and delete through any cursor on one table of one database runs,
// inside the write's transaction, once its lock checks passed and before the row is written (the
// cursor's current row is the one deleted, or holds the values posted): what it writes is
// committed or rolled back together with the row. It watches the table as long as this object
// lives, whichever cursor writes and whenever that cursor was made. The database is named as a
// cursor names it (alias or folder) and is looked up at each write, so a database opened anew
// stays watched. Writes of many rows at once (BulkRows) run no handler.
class TableWriteWatch
{
public:
    TableWriteWatch(const QString& databaseName, const QString& tableName, Table::WriteNotify handler);
    ~TableWriteWatch();
    TableWriteWatch(const TableWriteWatch&) = delete;
    TableWriteWatch& operator=(const TableWriteWatch&) = delete;

private:
    quint64 id_;
};

// Used by Table: whether a handler watches the table (by its key) of the database, and running
// them for a post (deleting false) or a delete through `table`.
bool TableWriteWatched(const Database& db, const QString& tableKey);
void RunTableWriteWatches(const Database& db, const QString& tableKey, Table& table, bool deleting);
