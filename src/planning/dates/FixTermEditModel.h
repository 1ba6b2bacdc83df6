#pragma once

#include <QDate>
#include <QString>

#include <array>

// The days of the fixed-date editor: rows 1 to 12 the months from the start month on, columns 1
// to 31 the days; a marked day shows "*", an unmarked one its two-letter weekday, a day the month
// does not have a blank. Row 0 and column 0 are the headers.
class FixTermEditModel
{
public:
    static constexpr int Columns = 32;
    static constexpr int Rows = 13;

    FixTermEditModel(const QDate& today, int tourWeekday);

    // The twelve month strings by calendar month (index 0 January), as TglFterm.DB keeps them; a
    // "+" beyond a month's last day counts as that last day.
    void load(const std::array<QString, 12>& byCalendarMonth);
    // The strings to store: 31 "-" with "+" on every marked day, by calendar month.
    std::array<QString, 12> monthStrings() const;

    QString cellText(int col, int row) const;
    // The day of a cell; invalid for headers and days the month does not have.
    QDate cellDate(int col, int row) const;
    bool isMarked(int col, int row) const;
    // A click on a day: marked and unmarked change places; other cells stay.
    void toggle(int col, int row);
    int tourWeekday() const { return tourWeekday_; }
    QDate startMonth() const { return start_; }

private:
    QDate start_;
    int tourWeekday_ = 0;
    std::array<std::array<bool, 32>, 13> marked_{};
};

// The month strings of the row (tour, object, service) for an editor starting at `startMonth`;
// false (all empty) when there is none. Months passed since the last roll are rolled first (every
// row and the marker), so each string describes its month's next occurrence as the editor shows it.
bool LoadFixTermStrings(int tourNr, int objektNr, int taetigNr, std::array<QString, 12>& byCalendarMonth,
    const QDate& startMonth);
// Writes the strings of an editor starting at `startMonth` into the row of the keys, appending it
// (next TF_ID) when there is none. Afterwards the row agrees with the marker: a month a roll passed
// since the editor opened is rolled like every other row's.
void SaveFixTermStrings(int tourNr, int objektNr, int taetigNr,
    const std::array<QString, 12>& byCalendarMonth, const QDate& startMonth);
