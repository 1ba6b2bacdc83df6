/*
 * Creates database tables, fills them with starting rows and supplies default field values, all
 * driven by TableSchema definitions. Three general functions do the work, and macros stamp out
 * thin per-table wrappers that look up their schema by name and pass it on. Creating and filling
 * are separate steps: filling opens the table by name, so the table has to exist by then. Field
 * defaults work on a single field and can be reached by table name through a callback lookup.
 */
#include "schema/TableCreation.h"

#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "schema/Listmess.h"

bool CreateTableByDef(const QString& databaseName, const TableSchema& schema, bool Force)
{
    // Runs before the existence check, so the name is reported even when the table is then
    // skipped.
    AddMessLine(schema.name());
    const std::shared_ptr<Database> db = Session::instance().database(databaseName);
    // Force skips the existence check altogether; without it, an existing table is left alone and
    // false is returned.
    if (!Force && db->tableExists(schema.name()))
        return false;
    db->createTable(schema.toTableDef());
    return true;
}

void RunOnOpenTable(Table& table, const std::function<void()>& work)
{
    table.open();
    try {
        work();
    } catch (...) {
        // A row that was appended but not posted is cancelled before closing, so a failure midway
        // through a row does not leave it pending. Rows posted earlier are not undone here.
        if (table.state() == dsInsert)
            table.cancel();
        table.close();
        throw;
    }
    table.close();
}

void FillDefaultsByDef(const QString& databaseName, const TableSchema& schema)
{
    Table table(databaseName, schema.name());
    RunOnOpenTable(table, [&] {
        for (const DefaultRow& row : schema.defaultRows()) {
            table.append();
            // Values pair with fields by position, so row.count must not exceed the length of
            // either array. With a count of 2, values[0] and values[1] go to the first two fields
            // and later fields are not set.
            for (int i = 0; i < row.count; ++i) {
                const DefaultValue& value = row.values[i];
                if (value.kind != DefaultValueKind::Null)
                    table.fieldByName(QString::fromLatin1(schema.fieldList[i].name))
                        ->setValue(value.toVariant());
            }
            table.post();
        }
    });
}

void SetFieldDefaultsByDef(const TableSchema& schema, Field& field)
{
    // A field that already holds a value keeps it; one without a default in the schema stays null.
    if (!field.isNull())
        return;
    if (const DefaultValue* value = schema.fieldDefault(field.fieldNo()))
        field.setValue(value->toVariant());
}

namespace
{

// The SetFieldDefaults wrappers keep this reference in a static local after their first call, so
// the catalog entry must stay alive and in place.
const TableSchema& Schema(const char* name)
{
    return TableCatalog::get(QString::fromLatin1(name));
}

} // namespace

// The argument serves as both name suffix and lookup string: for T = Abc this defines
// CreateTableAbc, which uses Schema("Abc").
#define VERIMO_DEFINE_CREATE_TABLE(T)                                                                        \
    bool CreateTable##T(const QString& databaseName, bool Force)                                             \
    {                                                                                                        \
        return CreateTableByDef(databaseName, Schema(#T), Force);                                            \
    }
VERIMO_SCHEMA_TABLES(VERIMO_DEFINE_CREATE_TABLE)

#define VERIMO_DEFINE_FILL_DEFAULTS(T)                                                                       \
    void FillDefaults##T(const QString& databaseName)                                                        \
    {                                                                                                        \
        FillDefaultsByDef(databaseName, Schema(#T));                                                         \
    }
VERIMO_SCHEMA_FILLED_TABLES(VERIMO_DEFINE_FILL_DEFAULTS)

#define VERIMO_DEFINE_SET_FIELD_DEFAULTS(T)                                                                  \
    void SetFieldDefaults##T(Field& field)                                                                   \
    {                                                                                                        \
        static const TableSchema& schema = Schema(#T);                                                       \
        SetFieldDefaultsByDef(schema, field);                                                                \
    }
VERIMO_SCHEMA_FIELD_DEFAULT_TABLES(VERIMO_DEFINE_SET_FIELD_DEFAULTS)

FieldDefaultsCallback FieldDefaultsCallbackFor(const QString& tableName)
{
    struct Entry {
        const char* table;
        FieldDefaultsCallback callback;
    };
#define VERIMO_CALLBACK_ENTRY(T) {#T, &SetFieldDefaults##T},
    // Built from the same list that generates the SetFieldDefaults functions, so a table added
    // there gets its entry too.
    static const Entry entries[] = {VERIMO_SCHEMA_FIELD_DEFAULT_TABLES(VERIMO_CALLBACK_ENTRY)};
#undef VERIMO_CALLBACK_ENTRY
    // Both sides of the comparison go through TableKey, so they are matched in the same form.
    const QString key = TableKey(tableName);
    for (const Entry& e : entries) {
        if (key == TableKey(QString::fromLatin1(e.table)))
            return e.callback;
    }
    // Tables outside the list give a null callback, which callers must check before calling.
    return nullptr;
}
