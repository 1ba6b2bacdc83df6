/*
 * Turns a key look-up into a filter on the table, so that an unknown key leaves an empty set
 * instead of a stale row.
 */
#include "core/data/LookedUpRecord.h"

#include "core/data/CommonDB.h"
#include "platform/db/table/Table.h"

bool LocateOrEmpty(Table& table, const QStringList& keyFields, const QVariantList& values)
{
    QString filter;
    FieldsEqualFilter(table, keyFields, values, filter);
    table.setFilter(filter);
    table.setFiltered(true);
    if (!table.isActive())
        table.open();
    table.first();
    return !table.isEmpty();
}

bool LocateOrEmpty(Table& table, const QString& keyField, const QVariant& value)
{
    return LocateOrEmpty(table, QStringList{keyField}, QVariantList{value});
}
