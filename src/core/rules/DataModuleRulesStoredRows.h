#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class Table;

// Reads of stored rows for the table rules. Each works on a table object of its own in TuloDB, so
// it sees what any session has posted (a window's cursor shows new rows only after a refresh) and
// moves no window's row. Values enter the filter only through FilterEquals.

// Opens the table on the rows whose fields hold the values; false (and closed) when no stored row
// can hold them (an empty value never matches). The table must be closed and name its table.
bool OpenStoredRows(Table& table, const QStringList& fieldNames, const QVariantList& values);

// Gives the key field of a new row the next internal id of its table (NextFreeID).
void SetNextFreeID(Table& table, const QString& keyField);

// Whether a stored row of the table holds the values.
bool StoredRowExists(const QString& tableName, const QStringList& fieldNames, const QVariantList& values);

// The field of the first stored row (primary-key order) holding the key; null when there is none.
QVariant StoredValue(
    const QString& tableName, const QString& keyField, const QVariant& key, const QString& resultField);
