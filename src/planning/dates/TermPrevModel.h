#pragma once

#include <QChar>
#include <QDate>
#include <QString>

#include <array>

// The year of days of the execution-date preview: row 0 the day numbers, rows 1 to 12 the months
// from the range start's month, column 0 the month, columns 1 to 31 the days. The range runs from
// the first day of the current month to the day before the same date a year later.
class TermPrevModel
{
public:
    static constexpr int Columns = 32;
    static constexpr int Rows = 13;

    explicit TermPrevModel(const QDate& today = QDate::currentDate());

    QDate rangeStart() const { return start_; }
    QDate rangeEnd() const { return end_; }
    // DrawTermPrevHeader: " 1" .. "31" and "mm/yyyy".
    QString cellText(int col, int row) const;
    // MarkTermPrevDay: the letter on the date's cell when the date lies in the range.
    void mark(QChar letter, const QDate& date);
    // The row of the date's month; 0 when the date lies outside the range.
    int rowOf(const QDate& date) const;
    // TermPrevCellDate: the day of a cell; invalid when the month has no such day.
    QDate cellDate(int col, int row) const;

private:
    QDate start_;
    QDate end_;
    std::array<std::array<QChar, 32>, 13> marks_{};
};
