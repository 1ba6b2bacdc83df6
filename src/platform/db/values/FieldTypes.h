#pragma once

#include <QString>
#include <QVector>

// Field types of the table engine. The names are those the table definitions use.
enum TFieldType {
    ftUnknown = 0,
    ftString, // alpha text, size = maximum characters (1..255)
    ftSmallint, // 16-bit signed
    ftInteger, // 32-bit signed
    ftFloat, // 64-bit floating point
    ftCurrency, // money: 64-bit floating point shown as an amount
    ftBoolean,
    ftDate,
    ftTime,
    ftDateTime, // timestamp
    ftMemo, // plain text of any length
    ftFmtMemo, // formatted memo (RTF text)
    ftGraphic, // picture (BLOB)
    ftAutoInc, // integer filled by the engine on insert
};

// Index options; combine with |.
enum TIndexOption : unsigned {
    ixPrimary = 1u << 0,
    ixUnique = 1u << 1,
    ixDescending = 1u << 2,
    ixCaseInsensitive = 1u << 3,
};
using TIndexOptions = unsigned;

struct TFieldDef {
    QString name;
    TFieldType type = ftUnknown;
    int size = 0; // characters of an ftString; the in-record part of memos and pictures
};

struct TIndexDef {
    QString name; // empty for the primary index
    QString fields; // field names separated by ';'
    TIndexOptions options = 0;
};

// The structure of one table: what a create writes and what the file's catalogue reads back.
struct TTableDef {
    QString name; // table name as written by its definition, e.g. "Objekte.DB"
    QVector<TFieldDef> fields;
    QVector<TIndexDef> indexes; // primary index first
};

QString FieldTypeName(TFieldType type);
// Inverse of FieldTypeName; ftUnknown for a name it does not know.
TFieldType FieldTypeFromName(const QString& name);
// "ixPrimary,ixUnique" and back; the catalogue stores options this way.
QString IndexOptionsText(TIndexOptions options);
TIndexOptions IndexOptionsFromText(const QString& text);

// Whether values of the type are text (stored as TEXT, ordered by the German collation in
// case-insensitive indexes).
bool IsTextFieldType(TFieldType type);
