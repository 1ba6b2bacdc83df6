/*
 * Keeps the day marks of twelve consecutive months and converts them to and from one string per
 * calendar month, in which '+' at position d marks day d. Grid rows count from the start month,
 * while strings and the TF_Termine fields are ordered January to December, so load and
 * monthStrings translate between the two orders. The two free functions move the strings between
 * the model and TglFterm.DB, and both roll the stored rows to the start month before they touch
 * the service's own row.
 */
#include "planning/dates/FixTermEditModel.h"

#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/rules/FixDateMarks.h"
#include "planning/dates/FixTermRoll.h"
#include "platform/db/table/Table.h"

namespace
{

// The month is padded to two digits, so March gives TF_Termine03.
QString FixTermField(int month)
{
    return QStringLiteral("TF_Termine%1").arg(month, 2, 10, QLatin1Char('0'));
}

const QStringList& FixTermKeys()
{
    static const QStringList keys{
        QStringLiteral("TF_TourNr"), QStringLiteral("TF_ObjNr"), QStringLiteral("TF_TaetigNr")};
    return keys;
}

} // namespace

// The start is always the first of a month, so adding months never has to shorten the day.
FixTermEditModel::FixTermEditModel(const QDate& today, int tourWeekday)
    : start_(today.year(), today.month(), 1)
    , tourWeekday_(tourWeekday)
{
}

void FixTermEditModel::load(const std::array<QString, 12>& byCalendarMonth)
{
    for (auto& row : marked_)
        row.fill(false);
    for (int row = 1; row < Rows; ++row) {
        const QDate month = start_.addMonths(row - 1);
        // Padding to 31 characters lets the loop below read every position even when the stored
        // string is empty or short.
        const QString s = byCalendarMonth[month.month() - 1].leftJustified(31, QLatin1Char(' '));
        const int days = month.daysInMonth();
        for (int d = 1; d <= 31; ++d)
            if (s.at(d - 1) == QLatin1Char('+'))
                marked_[row][std::min(d, days)] = true;
    }
}

std::array<QString, 12> FixTermEditModel::monthStrings() const
{
    std::array<QString, 12> out;
    for (int row = 1; row < Rows; ++row) {
        // Positions past the month's end come out as '-', because load() and toggle() only ever
        // mark days that exist.
        QString s(31, QLatin1Char('-'));
        for (int d = 1; d <= 31; ++d)
            if (marked_[row][d])
                s[d - 1] = QLatin1Char('+');
        // With a start in March, row 1 goes to index 2 and row 11, the following January, to index
        // 0.
        out[start_.addMonths(row - 1).month() - 1] = s;
    }
    return out;
}

QString FixTermEditModel::cellText(int col, int row) const
{
    if (row == 0)
        return col == 0 ? QString() : QStringLiteral("%1").arg(col, 2);
    if (row < 0 || row >= Rows || col < 0 || col >= Columns)
        return {};
    if (col == 0)
        return MonthName(start_.addMonths(row - 1).month());
    const QDate day = cellDate(col, row);
    if (!day.isValid())
        return QStringLiteral(" ");
    return marked_[row][col] ? QStringLiteral("*") : WeekdayShortName(day.dayOfWeek());
}

// Headings, cells outside the grid and days the month lacks all give an invalid date, which
// isMarked and toggle rely on as their range check before they index marked_.
QDate FixTermEditModel::cellDate(int col, int row) const
{
    if (row < 1 || row >= Rows || col < 1 || col >= Columns)
        return {};
    const QDate month = start_.addMonths(row - 1);
    return col <= month.daysInMonth() ? QDate(month.year(), month.month(), col) : QDate();
}

bool FixTermEditModel::isMarked(int col, int row) const
{
    return cellDate(col, row).isValid() && marked_[row][col];
}

void FixTermEditModel::toggle(int col, int row)
{
    if (cellDate(col, row).isValid())
        marked_[row][col] = !marked_[row][col];
}

bool LoadFixTermStrings(
    int tourNr, int objektNr, int taetigNr, std::array<QString, 12>& byCalendarMonth, const QDate& startMonth)
{
    byCalendarMonth.fill(QString());
    // Rolling comes before reading, so the strings read below already reflect the roll to the
    // start month.
    RollFixTermineAt(startMonth);
    Table t(kTuloDB, QStringLiteral("TglFterm.DB"));
    if (!OpenFirstStoredRow(t, FixTermKeys(), {tourNr, objektNr, taetigNr}))
        return false;
    for (int m = 1; m <= 12; ++m)
        byCalendarMonth[m - 1] = RowValue::Str(t, FixTermField(m));
    return true;
}

void SaveFixTermStrings(int tourNr, int objektNr, int taetigNr,
    const std::array<QString, 12>& byCalendarMonth, const QDate& startMonth)
{
    // The other rows first reach the editor's start, then ours follows a roll that went further.
    RollFixTermineAt(startMonth);
    std::array<QString, 12> strings = byCalendarMonth;
    const int first = FixDateMonthIndex(startMonth);
    const int rolledUpTo = GetFixtermUpdateMonth(startMonth);
    // Month indexes run on across years, and (i - 1) % 12 turns one into its array slot: 12 gives
    // 11 and 13 gives 0. The bound first + 12 keeps a slot from being rolled twice, and nothing
    // happens when the roll has not reached the start month.
    for (int i = first; i <= rolledUpTo && i < first + 12; ++i)
        strings[(i - 1) % 12] = RollMonthString(i, strings[(i - 1) % 12]);
    Table t(kTuloDB, QStringLiteral("TglFterm.DB"));
    if (!OpenFirstStoredRow(t, FixTermKeys(), {tourNr, objektNr, taetigNr})) {
        // The table was opened for the key lookup, so it is closed and opened afresh before a row
        // is appended.
        t.close();
        t.open();
        t.append();
        RowValue::Set(t, "TF_ID", NextFreeID(t, QStringLiteral("TF_ID")));
    } else {
        t.edit();
    }
    RowValue::Set(t, "TF_TourNr", tourNr);
    RowValue::Set(t, "TF_ObjNr", objektNr);
    RowValue::Set(t, "TF_TaetigNr", taetigNr);
    for (int m = 1; m <= 12; ++m)
        RowValue::Set(t, FixTermField(m), strings[m - 1]);
    t.post();
}
