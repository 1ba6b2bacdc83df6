#pragma once

#include "accounts/billing/BillingDueTest.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

// The working copy of the billing-calendar editor: up to 120 periods laid on a day grid of two
// reference years (rows 1..12 the first year, 13..24 the second, columns 1..31 the days).
// Headless, so the grid rules are tested without the window.

constexpr int kRgMaxPeriods = 120;
constexpr int kRgReferenceYear = 2002;
constexpr int kRgGridColumns = 32;
constexpr int kRgGridRows = 25;

struct RgPeriod {
    int nr = 0;
    QDate rangeStart;
    QDate rangeEnd;
    QDate billDate;
    QDate createDate;
};

class RgIntervalPlan
{
public:
    explicit RgIntervalPlan(int referenceYear = kRgReferenceYear);

    int referenceYear() const { return refYear_; }
    // The date of a data cell; invalid for title cells and days beyond the month.
    QDate cellDate(int column, int row) const;
    // The cell of a date of the two reference years; false for other dates.
    bool dateCell(const QDate& date, int* column, int* row) const;

    // Replaces the working copy by stored rows; false (and nothing loaded) when they are more
    // than the editor can hold.
    bool load(const std::vector<BillingCalendarRow>& rows);

    const std::vector<RgPeriod>& periods() const { return periods_; }
    int count() const { return int(periods_.size()); }
    // 1..count, 0 = none.
    int selected() const { return selected_; }
    const RgPeriod* period(int nr) const;
    // The period number drawn on a cell, 0 for none.
    int numberAt(int column, int row) const;

    // Sorts by range start, renumbers and lays every period on the grid.
    void redraw();
    // Left button on a cell without a number: a new period on that day, selected. False when
    // ignored (no date, full, day taken in the second year).
    bool newPeriodAt(int column, int row);
    // Left button on a cell or a list row: the period with that number becomes the selected one.
    bool select(int nr);
    // Dragging the selected period to a cell; false when the move is refused.
    bool dragTo(int column, int row);
    // Right button: the selected period's bill date (billDate) or creation date := the cell's date.
    bool setDateAt(int column, int row, bool billDate);
    void deleteSelected();
    void clear();
    // "" when every period has all four dates, else the message of the first gap.
    QString checkComplete() const;

private:
    bool dayFree(const QDate& day) const;
    void fillRange(const RgPeriod& p, int value);
    void setCell(const QDate& date, int value);

    int refYear_;
    std::vector<RgPeriod> periods_;
    int selected_ = 0;
    std::array<std::array<int, kRgGridRows>, kRgGridColumns> cells_{};
};

// Replaces the rows of the data module's current calendar head by the periods, in array order,
// in one transaction: a failure leaves the stored rows as they were.
void StoreRgIntervalPlan(const RgIntervalPlan& plan, int calendarNr);
