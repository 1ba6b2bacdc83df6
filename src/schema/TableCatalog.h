#pragma once

#include "platform/db/values/FieldTypes.h"

#include <QString>
#include <QVariant>

#include <span>

// When a table's default rows are appended.
enum class DefaultRowMode {
    None,
    Always, // whenever the table is created; old rows are not carried over
    WhenNothingCopied, // only when copying the old rows brought none
};

enum class DefaultValueKind : unsigned char { Null, Integer, Float, Text, Boolean, Date };

// One value of a default row or of a field default. Integers and Booleans live in number,
// texts and dates ("dd.mm.yyyy") in text.
struct DefaultValue {
    DefaultValueKind kind;
    double number;
    const char* text; // UTF-8

    // Null for Null; qint64 / double / QString / bool / QDate for the others.
    QVariant toVariant() const;
};

struct DefaultRow {
    const DefaultValue* values; // for the leading fields; later fields stay null
    int count;
};

// A value the field-default callback gives field number fieldNo (counted from 1).
struct FieldDefault {
    int fieldNo;
    DefaultValue value;
};

struct SchemaField {
    const char* name;
    TFieldType type;
    int size;
};

struct SchemaIndex {
    const char* name; // empty for the primary index
    const char* fields; // separated by ';'
    TIndexOptions options;
};

// The definition of one table of the working database (and of its archive twin).
struct TableSchema {
    const char* fileName; // as the definition writes it, e.g. "Objekte.DB"
    const char* prefix; // field prefix; empty for tables without one
    const char* otherPrefixes; // prefixes of single fields, separated by blanks
    const SchemaField* fieldList;
    int fieldCount;
    const SchemaIndex* indexList;
    int indexCount;
    bool archiveTwin;
    DefaultRowMode defaultRowMode;
    const DefaultRow* rowList;
    int rowCount;
    const char* callbackName; // e.g. "SetFieldDefaultsObjekte", or null
    const FieldDefault* fieldDefaultList;
    int fieldDefaultCount;

    QString name() const { return QString::fromLatin1(fileName); }
    std::span<const SchemaField> fields() const { return {fieldList, size_t(fieldCount)}; }
    std::span<const SchemaIndex> indexes() const { return {indexList, size_t(indexCount)}; }
    std::span<const DefaultRow> defaultRows() const { return {rowList, size_t(rowCount)}; }
    std::span<const FieldDefault> fieldDefaults() const
    {
        return {fieldDefaultList, size_t(fieldDefaultCount)};
    }

    // Field number (from 1) of a field, compared without case; 0 when the table has none.
    int fieldNo(const QString& fieldName) const;
    // The default a field-default callback gives field number fieldNo, or null.
    const DefaultValue* fieldDefault(int fieldNo) const;
    TTableDef toTableDef() const;
};

// All table definitions of the program.
class TableCatalog
{
public:
    static std::span<const TableSchema> tables();
    // By name without case and with or without the ".db" extension ("ZahlArt.DB", "zahlart").
    static const TableSchema* find(const QString& tableName);
    // As find, but a missing table is an EDatabaseError.
    static const TableSchema& get(const QString& tableName);
};

// The name a table is looked up by: no path, no ".db" extension, lower case.
QString TableKey(const QString& tableName);
