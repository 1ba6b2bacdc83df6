#pragma once

#include "core/base/DateValue.h"

#include <QAnyStringView>
#include <QDate>
#include <QString>
#include <QVariant>

class Table;

// The working database's alias, as the data module opens it.
inline const QString kTuloDB = QStringLiteral("TuloDB");

// The current row of a table, field by field, for rules and tools.
// Reads never throw for a field the table lacks: a missing field or a null reads as the default
// (an old file or another table variant may lack it). Writes need the field: a missing one throws
// the engine's "Feld '…' nicht gefunden", except SetFloatIfPresent, which skips it.
namespace RowValue
{

int Int(const Table* t, QAnyStringView name, int def = 0);
int Int(const Table& t, QAnyStringView name, int def = 0);
double Float(const Table* t, QAnyStringView name, double def = 0.0);
double Float(const Table& t, QAnyStringView name, double def = 0.0);
QString Str(const Table* t, QAnyStringView name, const QString& def = {});
QString Str(const Table& t, QAnyStringView name, const QString& def = {});
bool Bool(const Table* t, QAnyStringView name, bool def = false);
bool Bool(const Table& t, QAnyStringView name, bool def = false);
// Invalid QDate for a missing or null field.
QDate Date(const Table* t, QAnyStringView name);
QDate Date(const Table& t, QAnyStringView name);
// Null QVariant for a missing field.
QVariant Value(const Table& t, QAnyStringView name);
// True for a missing field too.
bool IsNull(const Table& t, QAnyStringView name);

void Set(Table& t, QAnyStringView name, const QVariant& value);
void SetInt(Table& t, QAnyStringView name, int value);
void SetStr(Table& t, QAnyStringView name, const QString& value);
// The value as given.
void SetFloat(Table& t, QAnyStringView name, double value);
// Rounded to the cent (RoundMoney), as money is stored.
void SetMoney(Table& t, QAnyStringView name, double value);
// An invalid date empties the field rather than storing day 0 (30.12.1899).
void SetDate(Table& t, QAnyStringView name, const QDate& date);
void Clear(Table& t, QAnyStringView name);
// SetFloat on a field the table may lack (nothing happens then).
void SetFloatIfPresent(Table& t, QAnyStringView name, double value);

inline TDateTime Today()
{
    return DateValueFromDate(QDate::currentDate());
}

} // namespace RowValue
