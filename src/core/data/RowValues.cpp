/*
 * Reads and writes single fields of a table's current row by name. Reads look the field up with
 * findField and hand the possibly null result to the FieldAs…Def helpers, which supply the
 * default. Writes look it up with fieldByName and use the result at once. The reference overloads
 * forward to the pointer ones, so each read rule stands in one place.
 */
#include "core/data/RowValues.h"

#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

namespace
{

// A null table gives a null field, so the pointer overloads return the default when there is no
// table at all.
const Field* FindRowValueField(const Table* t, QAnyStringView name)
{
    return t ? t->findField(name.toString()) : nullptr;
}

Field* RowValueField(Table& t, QAnyStringView name)
{
    // The setters use the result unchecked and so rely on fieldByName throwing for an unknown
    // name.
    return t.fieldByName(name.toString());
}

} // namespace

namespace RowValue
{

int Int(const Table* t, QAnyStringView name, int def)
{
    return FieldAsIntDef(FindRowValueField(t, name), def);
}

int Int(const Table& t, QAnyStringView name, int def)
{
    return Int(&t, name, def);
}

double Float(const Table* t, QAnyStringView name, double def)
{
    return FieldAsFloatDef(FindRowValueField(t, name), def);
}

double Float(const Table& t, QAnyStringView name, double def)
{
    return Float(&t, name, def);
}

QString Str(const Table* t, QAnyStringView name, const QString& def)
{
    return FieldAsStrDef(FindRowValueField(t, name), def);
}

QString Str(const Table& t, QAnyStringView name, const QString& def)
{
    return Str(&t, name, def);
}

bool Bool(const Table* t, QAnyStringView name, bool def)
{
    return FieldAsBoolDef(FindRowValueField(t, name), def);
}

bool Bool(const Table& t, QAnyStringView name, bool def)
{
    return Bool(&t, name, def);
}

QDate Date(const Table* t, QAnyStringView name)
{
    const Field* f = FindRowValueField(t, name);
    // The null test comes first so that an empty field becomes an invalid QDate and not a date
    // made from an empty value.
    return f && !f->isNull() ? f->asDate() : QDate();
}

QDate Date(const Table& t, QAnyStringView name)
{
    return Date(&t, name);
}

QVariant Value(const Table& t, QAnyStringView name)
{
    const Field* f = FindRowValueField(&t, name);
    return f ? f->value() : QVariant();
}

bool IsNull(const Table& t, QAnyStringView name)
{
    const Field* f = FindRowValueField(&t, name);
    return !f || f->isNull();
}

void Set(Table& t, QAnyStringView name, const QVariant& value)
{
    RowValueField(t, name)->setValue(value);
}

void SetInt(Table& t, QAnyStringView name, int value)
{
    RowValueField(t, name)->setAsInteger(value);
}

void SetStr(Table& t, QAnyStringView name, const QString& value)
{
    RowValueField(t, name)->setAsString(value);
}

void SetFloat(Table& t, QAnyStringView name, double value)
{
    RowValueField(t, name)->setAsFloat(value);
}

void SetMoney(Table& t, QAnyStringView name, double value)
{
    // Rounded before it is stored, so 9.999 goes in as 10.00; SetFloat would keep 9.999.
    RowValueField(t, name)->setAsCurrency(RoundMoney(value));
}

void SetDate(Table& t, QAnyStringView name, const QDate& date)
{
    RowValueField(t, name)->setValue(date.isValid() ? QVariant(date) : QVariant());
}

void Clear(Table& t, QAnyStringView name)
{
    RowValueField(t, name)->clear();
}

void SetFloatIfPresent(Table& t, QAnyStringView name, double value)
{
    // Uses findField because fieldByName would throw here; the document calculations write fields
    // that not every document table has.
    if (Field* f = t.findField(name.toString()))
        f->setAsFloat(value);
}

} // namespace RowValue
