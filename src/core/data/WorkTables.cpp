/*
 * Closes the active tables of the working database and later opens the same table objects again.
 * Both functions share one list of guarded pointers, in which a table destroyed in between reads
 * as null.
 */
#include "core/data/WorkTables.h"

#include "core/base/Syslog.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"

#include <QList>
#include <QPointer>

namespace
{

QList<QPointer<Table>>& remembered()
{
    static QList<QPointer<Table>> tables;
    return tables;
}

} // namespace

void CloseWorkTables()
{
    // Each close starts a new list, so closing twice without reopening in between forgets the
    // tables of the first close.
    remembered().clear();
    auto db = Session::instance().openedDatabase(QStringLiteral("TuloDB"));
    if (!db)
        return;
    for (Table* table : db->openTables()) {
        if (!table->isActive())
            continue;
        remembered().append(table);
        table->close();
    }
}

void ReopenWorkTables()
{
    const QList<QPointer<Table>> tables = remembered();
    remembered().clear();
    for (const QPointer<Table>& table : tables) {
        if (!table)
            continue; // its window is gone meanwhile
        try {
            table->open();
        } catch (const EDatabaseError& e) {
            WriteSyslog(QStringLiteral("Reopen ") + table->tableName() + QStringLiteral(": ") + e.message());
        }
    }
}
