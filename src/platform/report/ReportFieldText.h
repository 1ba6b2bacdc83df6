#pragma once

#include <QString>

class Field;
class Report;

// The text a data text prints for a field: with a mask, numbers through FormatFloat and dates
// and times through FormatDateTime; without one, money through the program's money format,
// formatted memos as their plain text, everything else as the field shows it. Null prints "".
QString FieldPrintText(const Field& field, const QString& mask);

// A report expression: terms joined by "+", each PAGENUMBER, DATE, TIME, a quoted text, a
// number or a field of the report's data (Table.Field or Field). Unknown terms print as they
// stand.
QString EvaluateReportExpression(const QString& expression, const Report& report);
