#include "core/rules/DataModuleRulesStoredRows.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Table.h"

namespace
{

TFieldDef DefOf(const Table& table, const QString& fieldName)
{
    for (const TFieldDef& def : table.fieldDefs()) {
        if (def.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return def;
    }
    throw EDatabaseError(
        QStringLiteral("Feld '%1' nicht gefunden").arg(fieldName), DbErrorCode::FieldNotFound);
}

} // namespace

bool OpenStoredRows(Table& table, const QStringList& fieldNames, const QVariantList& values)
{
    QStringList conditions;
    for (qsizetype i = 0; i < fieldNames.size(); ++i) {
        const TFieldDef def = DefOf(table, fieldNames[i]);
        const QString condition = FilterEquals(def.name, def.type, values.value(i));
        if (condition == FilterNoRow(def.name))
            return false;
        conditions << condition;
    }
    table.setFilter(conditions.join(QStringLiteral(" AND ")));
    table.setFiltered(true);
    table.open();
    return true;
}

void SetNextFreeID(Table& table, const QString& keyField)
{
    table.fieldByName(keyField)->setAsInteger(NextFreeID(table, keyField));
}

bool StoredRowExists(const QString& tableName, const QStringList& fieldNames, const QVariantList& values)
{
    Table rows(kTuloDB, tableName);
    return OpenStoredRows(rows, fieldNames, values) && !rows.isEmpty();
}

QVariant StoredValue(
    const QString& tableName, const QString& keyField, const QVariant& key, const QString& resultField)
{
    Table rows(kTuloDB, tableName);
    if (!OpenStoredRows(rows, {keyField}, {key}) || rows.isEmpty())
        return {};
    rows.first();
    return rows.fieldByName(resultField)->value();
}
