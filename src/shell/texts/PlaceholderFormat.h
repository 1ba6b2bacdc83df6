#pragma once

#include "core/base/DateValue.h"

#include <QString>

// How a placeholder's value is written: each kind has its default mask, used when the text gives
// none (a null or empty mask).
enum class PlaceholderKind { Integer, Float, Date, Time, Text };

struct PlaceholderValue {
    PlaceholderKind kind = PlaceholderKind::Text;
    qint64 integer = 0;
    double number = 0; // amounts and percentages
    TDateTime date = NoDate; // dates and times
    QString text;
};

// Mask beginning with "0": padded with zeros to the mask's length (also in front of a minus
// sign); any other mask: right-aligned in blanks to its length. Never cut. Default "0".
QString FormatPlaceholderInteger(qint64 value, const QString& mask);
// "@,@" style masks: the later of the decimal and thousands separator gives the decimals; with
// both separators the value is grouped in the system notation, else written with "." as decimal
// point. Right-aligned to the mask's length, never cut. Default "@,@".
QString FormatPlaceholderFloat(double value, const QString& mask);
// The date and time mask language; defaults "dd/mm/yyyy" and "hh:nn:ss".
QString FormatPlaceholderDate(TDateTime value, const QString& mask);
QString FormatPlaceholderTime(TDateTime value, const QString& mask);
// No mask: as it is. Mask starting with "$" or ">": cut or filled with blanks on the right to
// the mask's length; any other mask: cut to its length or filled with blanks on the left.
QString FormatPlaceholderText(const QString& value, const QString& mask);

QString FormatPlaceholder(const PlaceholderValue& value, const QString& mask);
