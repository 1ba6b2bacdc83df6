/*
 * Looks up table definitions in the static array kTableSchemas and converts them into the types
 * the database layer takes. Lookups go through TableKey on both sides, so path, extension and
 * letter case do not matter; find answers an unknown name with null, while get throws. Field
 * numbers count from 1, which leaves 0 free for "no such field".
 */
#include "schema/TableCatalog.h"

#include "platform/db/values/Errors.h"

#include <QDate>
#include <QHash>

// The extern is needed: a const at namespace scope is otherwise local to its source file.
extern const TableSchema kTableSchemas[];
extern const int kTableSchemaCount;

QVariant DefaultValue::toVariant() const
{
    switch (kind) {
    case DefaultValueKind::Null:
        break;
    case DefaultValueKind::Integer:
        // A double holds whole numbers exactly up to 2^53, so the cast loses nothing within that
        // range.
        return QVariant(qint64(number));
    case DefaultValueKind::Float:
        return QVariant(number);
    case DefaultValueKind::Boolean:
        return QVariant(number != 0);
    case DefaultValueKind::Text:
        return QVariant(QString::fromUtf8(text));
    case DefaultValueKind::Date:
        // Capital MM is the month, as mm would mean minutes. Text that does not fit the pattern
        // gives an invalid date, not an error.
        return QVariant(QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy")));
    }
    return QVariant();
}

int TableSchema::fieldNo(const QString& fieldName) const
{
    for (int i = 0; i < fieldCount; ++i) {
        if (fieldName.compare(QLatin1String(fieldList[i].name), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

// The result points into the schema's own list and is not the caller's to free. A null pointer
// means no default is listed, which differs from an entry of kind Null.
const DefaultValue* TableSchema::fieldDefault(int no) const
{
    for (const FieldDefault& d : fieldDefaults()) {
        if (d.fieldNo == no)
            return &d.value;
    }
    return nullptr;
}

TTableDef TableSchema::toTableDef() const
{
    TTableDef def;
    def.name = name();
    def.fields.reserve(fieldCount);
    for (const SchemaField& f : fields())
        def.fields.append(TFieldDef{QString::fromLatin1(f.name), f.type, f.size});
    def.indexes.reserve(indexCount);
    for (const SchemaIndex& ix : indexes())
        def.indexes.append(
            TIndexDef{QString::fromLatin1(ix.name), QString::fromLatin1(ix.fields), ix.options});
    return def;
}

QString TableKey(const QString& tableName)
{
    QString key = tableName.trimmed();
    // lastIndexOf gives -1 for a missing separator, so qMax picks the later of the two or stays at
    // -1 for a plain name. "Data/ZahlArt.DB" is cut to "ZahlArt.DB" and ends as "zahlart".
    const int slash = qMax(key.lastIndexOf(QLatin1Char('/')), key.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        key = key.mid(slash + 1);
    if (key.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        key.chop(3);
    return key.toLower();
}

std::span<const TableSchema> TableCatalog::tables()
{
    return {kTableSchemas, size_t(kTableSchemaCount)};
}

const TableSchema* TableCatalog::find(const QString& tableName)
{
    // Built once, at the first call. The stored pointers stay valid because they lead into the
    // static array. If two tables had the same key, the later one would replace the earlier.
    static const QHash<QString, const TableSchema*> byKey = [] {
        QHash<QString, const TableSchema*> map;
        for (const TableSchema& t : tables())
            map.insert(TableKey(t.name()), &t);
        return map;
    }();
    return byKey.value(TableKey(tableName), nullptr);
}

const TableSchema& TableCatalog::get(const QString& tableName)
{
    const TableSchema* t = find(tableName);
    if (!t)
        throw EDatabaseError(
            QStringLiteral("Tabelle %1 ist nicht definiert").arg(tableName), DbErrorCode::TableNotFound);
    return *t;
}
