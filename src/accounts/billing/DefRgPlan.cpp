/*
 * Keeps the periods of a calendar and a grid of numbers that says which period a day cell shows.
 * The periods are the source and the cells are derived from them: redraw() sorts, renumbers and
 * lays the grid anew, while dragTo() changes its cells in place. After a redraw a period's number
 * is its index plus one, and selected_ is such a number, 0 for none. The finished plan is checked
 * by checkComplete() and then written by StoreRgIntervalPlan.
 */
#include "accounts/billing/DefRgPlan.h"

#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"

#include <utility>

RgIntervalPlan::RgIntervalPlan(int referenceYear)
    : refYear_(referenceYear)
{
}

// The rows run on over both years: row 15 gives (15 - 1) % 12 + 1 = 3, March of the second year.
// With 2002 as the first year neither year has a 29 February, so those cells have no date.
QDate RgIntervalPlan::cellDate(int column, int row) const
{
    if (column < 1 || column >= kRgGridColumns || row < 1 || row >= kRgGridRows)
        return {};
    const int month = (row - 1) % 12 + 1;
    const int year = row > 12 ? refYear_ + 1 : refYear_;
    if (column > QDate(year, month, 1).daysInMonth())
        return {};
    return QDate(year, month, column);
}

bool RgIntervalPlan::dateCell(const QDate& date, int* column, int* row) const
{
    if (!date.isValid() || date.year() < refYear_ || date.year() > refYear_ + 1)
        return false;
    *column = date.day();
    *row = date.month() + (date.year() > refYear_ ? 12 : 0);
    return true;
}

bool RgIntervalPlan::load(const std::vector<BillingCalendarRow>& rows)
{
    if (int(rows.size()) > kRgMaxPeriods)
        return false;
    periods_.clear();
    selected_ = 0;
    // The 1 is a placeholder; redraw() gives the real numbers after sorting.
    for (const BillingCalendarRow& r : rows)
        periods_.push_back({1, r.rangeStart, r.rangeEnd, r.billDate, r.createDate});
    redraw();
    return true;
}

const RgPeriod* RgIntervalPlan::period(int nr) const
{
    if (nr < 1 || nr > count())
        return nullptr;
    return &periods_[std::size_t(nr - 1)];
}

int RgIntervalPlan::numberAt(int column, int row) const
{
    if (column < 0 || column >= kRgGridColumns || row < 0 || row >= kRgGridRows)
        return 0;
    return cells_[std::size_t(column)][std::size_t(row)];
}

// Dates outside the two grid years are skipped without notice, so a period reaching beyond them is
// drawn only as far as the grid goes.
void RgIntervalPlan::setCell(const QDate& date, int value)
{
    int column = 0;
    int row = 0;
    if (dateCell(date, &column, &row))
        cells_[std::size_t(column)][std::size_t(row)] = value;
}

void RgIntervalPlan::fillRange(const RgPeriod& p, int value)
{
    if (!p.rangeStart.isValid() || !p.rangeEnd.isValid())
        return;
    for (QDate d = p.rangeStart; d <= p.rangeEnd; d = d.addDays(1))
        setCell(d, value);
}

void RgIntervalPlan::redraw()
{
    cells_ = {};
    // Exchange sort: equal starts keep their order.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (std::size_t i = 1; i < periods_.size(); ++i) {
            if (periods_[i - 1].rangeStart > periods_[i].rangeStart) {
                std::swap(periods_[i - 1], periods_[i]);
                swapped = true;
            }
        }
    }
    for (std::size_t i = 0; i < periods_.size(); ++i) {
        RgPeriod& p = periods_[i];
        p.nr = int(i) + 1;
        if (p.rangeStart.isValid() && p.rangeEnd.isValid() && p.rangeStart > p.rangeEnd)
            std::swap(p.rangeStart, p.rangeEnd);
        fillRange(p, p.nr);
    }
    // A second pass, after the ranges: a creation or bill date inside another period's range takes
    // that cell over. In a single loop the range of a later period would cover it again.
    for (const RgPeriod& p : periods_) {
        setCell(p.createDate, p.nr);
        setCell(p.billDate, p.nr);
    }
}

bool RgIntervalPlan::newPeriodAt(int column, int row)
{
    const QDate day = cellDate(column, row);
    if (count() >= kRgMaxPeriods || !day.isValid() || numberAt(column, row) != 0)
        return false;
    // A day clicked in the first year must be free in the second as well: column 15, row 3 also
    // looks at row 15.
    if (row <= 12 && numberAt(column, row + 12) != 0)
        return false;
    periods_.push_back({count() + 1, day, day, day, day});
    redraw();
    // Sorting may have moved the new period, and redraw() does not adjust selected_, so the period
    // is found again by its four equal dates.
    for (const RgPeriod& p : periods_) {
        if (p.rangeStart == day && p.rangeEnd == day && p.billDate == day && p.createDate == day)
            selected_ = p.nr;
    }
    return true;
}

bool RgIntervalPlan::select(int nr)
{
    if (nr < 1 || nr > count())
        return false;
    selected_ = nr;
    redraw();
    return true;
}

bool RgIntervalPlan::dayFree(const QDate& day) const
{
    // Both grid years are one calendar year: a day is judged by its cell in the first year.
    const int n = numberAt(day.day(), day.month());
    return n == 0 || n == selected_;
}

// For a period from the 10th to the 20th, a drag to the 5th tests days 5 to 9 and moves the start;
// one to the 25th tests days 10 to 25 and moves the end. A drag to the 15th only gives days up, so
// nothing is tested.
bool RgIntervalPlan::dragTo(int column, int row)
{
    const QDate d = cellDate(column, row);
    if (!d.isValid() || selected_ < 1 || selected_ > count())
        return false;
    RgPeriod& p = periods_[std::size_t(selected_ - 1)];
    if (d < p.rangeStart) {
        for (QDate day = d; day < p.rangeStart; day = day.addDays(1)) {
            if (!dayFree(day))
                return false;
        }
    } else {
        const bool shrinking = d <= p.rangeEnd;
        for (QDate day = p.rangeStart; day <= d && !shrinking; day = day.addDays(1)) {
            if (!dayFree(day))
                return false;
        }
    }
    // The old days are emptied first, or the days given up by shrinking would keep the number.
    fillRange(p, 0);
    if (d > p.rangeStart)
        p.rangeEnd = d;
    else
        p.rangeStart = d;
    if (p.rangeStart > p.rangeEnd)
        std::swap(p.rangeStart, p.rangeEnd);
    fillRange(p, p.nr);
    return true;
}

bool RgIntervalPlan::setDateAt(int column, int row, bool billDate)
{
    const QDate d = cellDate(column, row);
    if (!d.isValid() || selected_ < 1 || selected_ > count())
        return false;
    RgPeriod& p = periods_[std::size_t(selected_ - 1)];
    (billDate ? p.billDate : p.createDate) = d;
    redraw();
    return true;
}

void RgIntervalPlan::deleteSelected()
{
    if (selected_ < 1 || selected_ > count())
        return;
    periods_.erase(periods_.begin() + (selected_ - 1));
    // The number stays and so names the following period; after deleting the last of 5 it becomes
    // 4, after the only one 0.
    if (selected_ > count())
        selected_ = count();
    redraw();
}

void RgIntervalPlan::clear()
{
    periods_.clear();
    selected_ = 0;
    redraw();
}

QString RgIntervalPlan::checkComplete() const
{
    for (std::size_t i = 0; i < periods_.size(); ++i) {
        const RgPeriod& p = periods_[i];
        const char* gap = nullptr;
        if (!p.rangeStart.isValid())
            gap = ": Bereichsanfang nicht definiert";
        else if (!p.rangeEnd.isValid())
            gap = ": Bereichsende nicht definiert";
        else if (!p.billDate.isValid())
            gap = ": Rechnungsdatum nicht definiert";
        else if (!p.createDate.isValid())
            gap = ": Erstelldatum nicht definiert";
        if (gap)
            return QStringLiteral("Fehler in Zeile ") + QString::number(i + 1) + QString::fromLatin1(gap);
    }
    return {};
}

void StoreRgIntervalPlan(const RgIntervalPlan& plan, int calendarNr)
{
    TDataModule1& dm = *DataModule1;
    Table* rows = dm.TabDefYear;
    // Has to start before the deletion: begun later, a failing insert would leave the calendar
    // without its old rows.
    Transaction tx(rows->database());
    dm.DeleteAllRecords(rows);
    for (const RgPeriod& p : plan.periods()) {
        rows->append();
        RowValue::SetInt(*rows, "Def", calendarNr);
        RowValue::SetInt(*rows, "Nr", p.nr);
        RowValue::SetDate(*rows, "RangeStart", p.rangeStart);
        RowValue::SetDate(*rows, "RangeEnd", p.rangeEnd);
        RowValue::SetDate(*rows, "CreateDate", p.createDate);
        RowValue::SetDate(*rows, "BillDate", p.billDate);
        rows->post();
    }
    tx.commit();
}
