#pragma once

#include "platform/db/values/FieldTypes.h"

#include <QString>
#include <QVariant>

// The value formats of the general export, German locale. A format containing "@" has numbers
// trimmed of blanks; the "@" takes no place in the width.
QString GeneralFormatFloat(double value, const QString& format);
// One value as written, without the separator: texts and rich texts between the delimiters, a
// delimiter inside them doubled.
// A null value reads as the type's empty value (0, false, empty text, no date).
QString GeneralFormatValue(
    TFieldType type, const QVariant& value, const QString& format, const QString& delimiter);
// The plain text of a stored rich text, its lines joined by single blanks.
QString RichTextAsOneLine(const QString& rtf);
