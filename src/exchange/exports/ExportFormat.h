#pragma once

#include "platform/db/FieldTypes.h"

#include <QString>
#include <QVariant>

class Field;

// The value formats of export definitions (".exp"), German locale: "," decimal and "."
// thousands separator.

// A number by a format such as "0,00", "#.##0,00" or "0000"; trimmed of blanks. An "@" in the
// format is no digit place and does not count to its length.
QString ExpFormatFloat(double value, const QString& format);
// The value of a field of the type by the format; a null value gives an empty text.
QString ExpFormatValue(TFieldType type, const QVariant& value, const QString& format);
QString ExpFormatField(const Field& field, const QString& format);
