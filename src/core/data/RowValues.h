#pragma once

#include "core/base/DateValue.h"
#include "core/data/CommonDB.h"

#include <QDate>
#include <QString>

class Table;

// The working database's alias, as the data module opens it.
inline const QString kTuloDB = QStringLiteral("TuloDB");

// Short reads of a table's current row for the rules: a missing field or a null reads as 0 or "".
namespace RowValue
{

inline double Float(const Table* t, const QString& name)
{
    return FieldAsFloatDef(t, name, 0);
}
inline double Float(const Table* t, const char* name)
{
    return Float(t, QString::fromLatin1(name));
}
inline double Float(const Table& t, const QString& name)
{
    return Float(&t, name);
}
inline double Float(const Table& t, const char* name)
{
    return Float(&t, name);
}

inline int Int(const Table* t, const char* name)
{
    return FieldAsIntDef(t, QString::fromLatin1(name), 0);
}
inline int Int(const Table& t, const char* name)
{
    return Int(&t, name);
}

inline QString Str(const Table* t, const char* name)
{
    return FieldAsStrDef(t, QString::fromLatin1(name), QString());
}
inline QString Str(const Table& t, const char* name)
{
    return Str(&t, name);
}

inline TDateTime Today()
{
    return DateValueFromDate(QDate::currentDate());
}

} // namespace RowValue
