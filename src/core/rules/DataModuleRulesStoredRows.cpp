/*
 * Answers lookups by opening a short-lived table object for each call, so no cursor or state is
 * left behind.
 */
#include "core/rules/DataModuleRulesStoredRows.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

bool StoredRowExists(const QString& tableName, const QStringList& fieldNames, const QVariantList& values)
{
    Table rows(kTuloDB, tableName);
    return OpenStoredRows(rows, fieldNames, values) && !rows.isEmpty();
}

QVariant StoredValue(
    const QString& tableName, const QString& keyField, const QVariant& key, const QString& resultField)
{
    Table rows(kTuloDB, tableName);
    if (!OpenFirstStoredRow(rows, {keyField}, {key}))
        return {};
    // A found row whose field is null gives the same answer as no row.
    return rows.fieldByName(resultField)->value();
}
