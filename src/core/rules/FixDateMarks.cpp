/*
 * Tells whether a tour, object and service have a fixed day on a date, using twelve month strings
 * per key held in memory. load() takes the rolling marker and the rows from the database once;
 * look-ups then use that copy, which changes only through the setters or another load(). Month
 * indexes make the marker and a date comparable across years.
 */
#include "core/rules/FixDateMarks.h"

#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"

namespace
{

const QString kFirmen = QStringLiteral("Firmen.DB");
const QString kMarkerField = QStringLiteral("F_FixtermUpdateMonth");

QString MonthField(int month)
{
    return QStringLiteral("TF_Termine%1").arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace

int FixDateMonthIndex(const QDate& date)
{
    // December 2024 gives 300 and January 2025 gives 301, so indexes run on without a gap at New
    // Year.
    return (date.year() - 2000) * 12 + date.month();
}

int GetFixtermUpdateMonth(const QDate& today)
{
    Table company(kTuloDB, kFirmen);
    company.open();
    company.first();
    const int value = company.isEmpty() ? 0 : RowValue::Int(company, kMarkerField);
    // No month is added: any day in 2025 gives 300, the index of December 2024.
    return value != 0 ? value : (today.year() - 2000) * 12;
}

void SetFixtermUpdateMonth(int monthIndex)
{
    Table company(kTuloDB, kFirmen);
    company.open();
    company.first();
    if (company.isEmpty())
        return;
    company.edit();
    RowValue::Set(company, kMarkerField, monthIndex);
    company.post();
}

bool FixDayMarked(const QString& monthString, int day)
{
    return day >= 1 && day <= monthString.size() && monthString.at(day - 1) == QLatin1Char('+');
}

void FixDateMarks::load()
{
    rows_.clear();
    rolledUpTo_ = GetFixtermUpdateMonth();
    Table t(kTuloDB, QStringLiteral("TglFterm.DB"));
    t.open();
    for (t.first(); !t.eof(); t.next()) {
        std::array<QString, 12> months;
        for (int m = 1; m <= 12; ++m)
            months[m - 1] = RowValue::Str(t, MonthField(m));
        // The first row of a key counts, as a keyed look-up finds it.
        rows_.emplace(std::make_tuple(RowValue::Int(t, "TF_TourNr"), RowValue::Int(t, "TF_ObjNr"),
                          RowValue::Int(t, "TF_TaetigNr")),
            months);
    }
}

bool FixDateMarks::isMarked(int tourNr, int objektNr, int taetigNr, const QDate& d) const
{
    const int index = FixDateMonthIndex(d);
    // With the marker at 300, only 301 to 312 pass; each calendar month occurs once there, so the
    // month alone picks the string.
    if (index <= rolledUpTo_ || index > rolledUpTo_ + 12)
        return false;
    const auto it = rows_.find({tourNr, objektNr, taetigNr});
    return it != rows_.end() && FixDayMarked(it->second[d.month() - 1], d.day());
}

bool FixDateMarks::strings(int tourNr, int objektNr, int taetigNr, std::array<QString, 12>& out) const
{
    const auto it = rows_.find({tourNr, objektNr, taetigNr});
    if (it == rows_.end())
        return false;
    out = it->second;
    return true;
}

void FixDateMarks::setStrings(int tourNr, int objektNr, int taetigNr, const std::array<QString, 12>& months)
{
    // Replaces the strings in memory only; the table is not written.
    rows_[{tourNr, objektNr, taetigNr}] = months;
}
