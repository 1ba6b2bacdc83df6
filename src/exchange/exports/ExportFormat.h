#pragma once

#include "platform/db/values/FieldTypes.h"

#include <QString>
#include <QVariant>

// The value formats of export definitions (".exp"), German locale: "," decimal and "."
// thousands separator.

// A number by a format such as "0,00", "#.##0,00" or "0000"; trimmed of blanks. An "@" in the
// format is no digit place and does not count to its length.
QString ExpFormatFloat(double value, const QString& format);
// The value of a field of the type by the format; a null value gives an empty text.
QString ExpFormatValue(TFieldType type, const QVariant& value, const QString& format);

// One format taken apart once for the field type it formats, so a run does not parse it again
// for every record. Gives what ExpFormatValue gives.
class ExpValueFormat
{
public:
    ExpValueFormat(TFieldType type, const QString& format);
    QString apply(const QVariant& value) const;

private:
    enum class Kind { Text, Integer, Boolean, Float, Date, None };
    Kind kind_ = Kind::None;
    TFieldType type_ = ftUnknown;
    QString format_;
    int width_ = 0; // text: the cut; integer: the zero fill (0: none)
    QChar align_; // text: 'L', 'R' or none
    QString trueText_ = QStringLiteral("true");
    QString falseText_ = QStringLiteral("false");
    int decimals_ = 2;
    bool grouped_ = false;
    bool plainFloat_ = false; // empty float format
};
