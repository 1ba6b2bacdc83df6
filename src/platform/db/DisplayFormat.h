#pragma once

#include <QDateTime>
#include <QString>

// Display formats of fields, read as the old engine read them with German separators: in a
// number format '0' and '#' are digits, '.' the decimal comma, ',' the thousands point, and
// every other character (also '%') is shown as it stands; ';' separates the formats for
// positive, negative and zero values. In a date format d/dd, m/mm, yy/yyyy, h/hh, n/nn
// (minutes; m after h also), s/ss, zzz; '/' is the date separator '.'; quoted text as is.
QString FormatFloat(const QString& format, double value);
QString FormatDateTime(const QString& format, const QDateTime& value);
