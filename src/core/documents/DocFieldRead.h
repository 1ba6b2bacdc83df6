#pragma once

#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>

// Null-safe reads of the current record of a document table: a missing field or a null value
// gives the default.

inline int DocInt(const Table& table, const char* name, int def = 0)
{
    const Field* f = table.findField(QLatin1String(name));
    return f && !f->isNull() ? f->asInteger() : def;
}

inline double DocFloat(const Table& table, const char* name, double def = 0.0)
{
    const Field* f = table.findField(QLatin1String(name));
    return f && !f->isNull() ? f->asFloat() : def;
}

inline QString DocStr(const Table& table, const char* name, const QString& def = {})
{
    const Field* f = table.findField(QLatin1String(name));
    return f && !f->isNull() ? f->asString() : def;
}

inline bool DocBool(const Table& table, const char* name, bool def = false)
{
    const Field* f = table.findField(QLatin1String(name));
    return f && !f->isNull() ? f->asBoolean() : def;
}

// Invalid QDate for a missing or null field.
inline QDate DocDate(const Table& table, const char* name)
{
    const Field* f = table.findField(QLatin1String(name));
    return f && !f->isNull() ? f->asDate() : QDate();
}

inline bool DocIsNull(const Table& table, const char* name)
{
    const Field* f = table.findField(QLatin1String(name));
    return !f || f->isNull();
}
