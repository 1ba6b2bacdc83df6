/*
 * Maps dates to the cells of a month grid and back, counting rows from the first day of the start
 * month. Marks are written only through rowOf, which checks the range; cellText and cellDate check
 * their own indexes.
 */
#include "planning/dates/TermPrevModel.h"

TermPrevModel::TermPrevModel(const QDate& today)
    : start_(today.year(), today.month(), 1)
    , end_(start_.addYears(1).addDays(-1))
{
}

QString TermPrevModel::cellText(int col, int row) const
{
    if (col < 0 || col >= Columns || row < 0 || row >= Rows)
        return {};
    if (row == 0)
        return col == 0 ? QString() : QStringLiteral("%1").arg(col, 2);
    if (col == 0) {
        const QDate month = start_.addMonths(row - 1);
        return QStringLiteral("%1/%2")
            .arg(month.month(), 2, 10, QLatin1Char('0'))
            .arg(month.year(), 4, 10, QLatin1Char('0'));
    }
    const QChar c = marks_[row][col];
    return c.isNull() ? QString() : QString(c);
}

void TermPrevModel::mark(QChar letter, const QDate& date)
{
    if (const int row = rowOf(date))
        marks_[row][date.day()] = letter;
}

int TermPrevModel::rowOf(const QDate& date) const
{
    if (!date.isValid() || date < start_ || date > end_)
        return 0;
    // With a start in March 2024, January 2025 gives 12 + 1 - 3 + 1 = row 11, and February 2025
    // the last row, 12.
    const int row = (date.year() - start_.year()) * 12 + date.month() - start_.month() + 1;
    return row >= 1 && row < Rows ? row : 0;
}

QDate TermPrevModel::cellDate(int col, int row) const
{
    if (row < 1 || row >= Rows || col < 1 || col >= Columns)
        return {};
    const QDate month = start_.addMonths(row - 1);
    return col <= month.daysInMonth() ? QDate(month.year(), month.month(), col) : QDate();
}
