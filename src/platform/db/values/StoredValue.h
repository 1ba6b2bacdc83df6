#pragma once

#include "platform/db/values/FieldTypes.h"

#include <QString>
#include <QVariant>

// Values of a field live in three forms:
//  - field value: what Field::value() gives (null, QString, int, double, bool, QDate, QTime,
//    QDateTime, QByteArray);
//  - stored value: what the store holds (null, qlonglong, double, QString, QByteArray), dates as
//    'YYYY-MM-DD', times as 'HH:MM:SS.zzz', timestamps as 'YYYY-MM-DD HH:MM:SS.zzz';
//  - any QVariant a caller writes, converted by ToFieldValue.

// Converts what a caller writes into the field value: texts cut to `size`, empty text (and an
// empty picture) to null, integers range checked. Throws EDatabaseError (OutOfRange,
// Conversion) naming the field.
QVariant ToFieldValue(TFieldType type, int size, const QVariant& value, const QString& fieldName);
QVariant ToStored(TFieldType type, const QVariant& fieldValue);
QVariant FromStored(TFieldType type, const QVariant& stored);

// The text of a field value as Field::asString gives it: numbers with a decimal comma, dates
// dd.mm.yyyy, times hh:mm:ss, Booleans by `displayValues` ("True;False" when empty).
QString FieldValueText(TFieldType type, const QVariant& fieldValue, const QString& displayValues = {});

// Order of stored values as the store sorts them: null, numbers, texts, blobs. Texts compare by
// code points, or with `german` by the German order (`ignoreCase`: only letters and accents).
int CompareStored(const QVariant& a, const QVariant& b, bool german, bool ignoreCase);

// Integer limits of a field type ({0,0} for non-integers).
bool IntegerLimits(TFieldType type, qint64& min, qint64& max);

// Text parsing as the field setters do it; false when the text is not one.
bool ParseGermanNumber(const QString& text, double& value);
bool ParseGermanDate(const QString& text, QDate& date);
bool ParseTimeText(const QString& text, QTime& time);

// QVariant::toLongLong and toDouble, with the kinds every row carries (int, long long, double)
// read directly instead of through the meta type system, once per value of every row.
qint64 VariantInteger(const QVariant& v);
double VariantFloat(const QVariant& v);
