#pragma once

#include <QString>

class Table;

// The calendar at screen position left/top on a date field of the table's current row (today
// when the field is empty); the chosen date goes into the row, which stays in edit state. Nothing
// happens without the calendar or when it is cancelled.
void PickRowDate(Table* table, const QString& fieldName, int left, int top);
