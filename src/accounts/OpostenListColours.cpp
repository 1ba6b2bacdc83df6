/*
 * Picks a list cell's background: the settled colour wins whatever the due date, and otherwise
 * only the open-amount column is shaded, by days past due.
 */
#include "accounts/OpostenListColours.h"

namespace
{

// Day 0 of the old date values, what an empty date stood for.
QDate OpostenDayZero()
{
    return QDate(1899, 12, 30);
}

} // namespace

QColor OpostenSettledColour()
{
    return QColor(0x66, 0xEE, 0x66);
}

int OpostenDaysOverdue(const QDate& faellig, const QDate& today)
{
    return int((faellig.isValid() ? faellig : OpostenDayZero()).daysTo(today));
}

QColor OpostenCellColour(bool settled, bool openAmountColumn, const QDate& faellig, const QDate& today)
{
    if (settled)
        return OpostenSettledColour();
    if (!openAmountColumn)
        return {};
    const int n = OpostenDaysOverdue(faellig, today);
    if (n <= 0)
        return {};
    // Integer division on a positive n: days 1 to 13 give orange, 14 to 27 pink, 28 and more red.
    switch (n / 14) {
    case 0:
        return QColor(0xFF, 0xA7, 0x4F); // orange
    case 1:
        return QColor(0xFF, 0x77, 0xAA);
    default:
        return QColor(0xFF, 0x00, 0x00); // red
    }
}
