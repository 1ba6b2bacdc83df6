#include "platform/db/table/TableWriteWatch.h"

#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

struct Watch {
    quint64 id;
    QString databaseName;
    QString tableKey;
    Table::WriteNotify handler;
};

// Kept to the very end: a watch may end after the other statics of the program.
std::vector<Watch>& Watches()
{
    static auto* watches = new std::vector<Watch>;
    return *watches;
}

bool Covers(const Watch& w, const Database& db, const QString& tableKey)
{
    return w.tableKey == tableKey && Session::instance().openedDatabase(w.databaseName).get() == &db;
}

} // namespace

TableWriteWatch::TableWriteWatch(
    const QString& databaseName, const QString& tableName, Table::WriteNotify handler)
{
    static quint64 lastId = 0;
    id_ = ++lastId;
    Watches().push_back({id_, databaseName, Database::tableKey(tableName), std::move(handler)});
}

TableWriteWatch::~TableWriteWatch()
{
    std::erase_if(Watches(), [this](const Watch& w) { return w.id == id_; });
}

bool TableWriteWatched(const Database& db, const QString& tableKey)
{
    const std::vector<Watch>& all = Watches();
    return std::any_of(all.begin(), all.end(), [&](const Watch& w) { return Covers(w, db, tableKey); });
}

void RunTableWriteWatches(const Database& db, const QString& tableKey, Table& table, bool deleting)
{
    // A handler may end a watch: each is taken by value before it runs.
    std::vector<Table::WriteNotify> run;
    for (const Watch& w : Watches()) {
        if (Covers(w, db, tableKey))
            run.push_back(w.handler);
    }
    for (const Table::WriteNotify& handler : run)
        handler(table, deleting);
}
