#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <map>
#include <tuple>

// Month index of a date as the fixed-date rolling counts it: (year - 2000) * 12 + month.
int FixDateMonthIndex(const QDate& date);
// F_FixtermUpdateMonth of the company record: the last month whose strings were rolled; an empty
// or 0 value means December of the year before `today`.
int GetFixtermUpdateMonth(const QDate& today = QDate::currentDate());
void SetFixtermUpdateMonth(int monthIndex);

// The fixed execution days of TglFterm.DB, read once. Each month string describes the next
// occurrence of its month after the last rolled month, so a string is read only for the twelve
// months after that marker: a date outside them is never taken from the string of another year.
class FixDateMarks
{
public:
    // Reads every row and the marker.
    void load();
    // Day d of the string of d's month of the row (tour, object, service) is "+".
    bool isMarked(int tourNr, int objektNr, int taetigNr, const QDate& d) const;
    // The twelve month strings of the row; false when there is none.
    bool strings(int tourNr, int objektNr, int taetigNr, std::array<QString, 12>& out) const;
    // The month index the strings were rolled up to.
    int rolledUpTo() const { return rolledUpTo_; }

    void setRolledUpTo(int monthIndex) { rolledUpTo_ = monthIndex; }
    void setStrings(int tourNr, int objektNr, int taetigNr, const std::array<QString, 12>& months);

private:
    std::map<std::tuple<int, int, int>, std::array<QString, 12>> rows_;
    int rolledUpTo_ = 0;
};

// Day d of a month string: "+" at position d (1-based); a shorter string counts as padded.
bool FixDayMarked(const QString& monthString, int day);
