#pragma once

#include "platform/db/values/FieldTypes.h"

#include <QString>
#include <QVariant>

// The value a text of an import data file stores in a field of the type, read by the German
// locale rules (decimal comma, thousands point, dates day.month.year). An invalid QVariant
// means that nothing is stored and the field keeps its value.
QVariant ImportFieldValue(TFieldType type, const QString& text);

// A number text: blanks trimmed, every thousands point removed, the first comma read as the
// decimal point; 0 when what is left is no number.
double ImportNumber(const QString& text);
