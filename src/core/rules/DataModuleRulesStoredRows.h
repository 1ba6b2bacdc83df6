#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class Table;

// Reads of stored rows for the table rules. Each works on a table object of its own in TuloDB, so
// it sees what any session has posted (a window's cursor shows new rows only after a refresh) and
// moves no window's row (OpenStoredRows).

// Whether a stored row of the table holds the values.
bool StoredRowExists(const QString& tableName, const QStringList& fieldNames, const QVariantList& values);

// The field of the first stored row (primary-key order) holding the key; null when there is none.
QVariant StoredValue(
    const QString& tableName, const QString& keyField, const QVariant& key, const QString& resultField);
