#pragma once

#include "core/base/DateValue.h"

#include <QDate>

// A calendar date as the program's date value.
inline TDateTime DateOf(int year, int month, int day)
{
    return DateValueFromDate(QDate(year, month, day));
}
