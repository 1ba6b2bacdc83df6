/*
 * Converts dates between the packed form, the TDateTime day value and text, and steps, compares
 * and names them. Conversions between the first two go through QDate, with packed 0 and NoDate as
 * the results for what is no date. Calendar steps on a TDateTime are made on its packed form and
 * converted back, which drops the time of day. The month and year steps share one rule for days
 * the new month lacks, and DaysInMonth decides what a valid day is.
 */
#include "core/base/PackedDate.h"

#include "core/base/Common.h"
#include "core/base/GermanFormat.h"

#include <cmath>
#include <limits>

namespace
{

QDate packedToQDate(TPackedDate p)
{
    return IsValidPacked(p) ? QDate(PackedYear(p), PackedMonth(p), PackedDay(p)) : QDate();
}

// The year must fit its 16 bits. Years 1 to 1898 are packed too, but IsValidPacked refuses them on
// the way back.
TPackedDate qDateToPacked(const QDate& d)
{
    if (!d.isValid() || d.year() < 1 || d.year() > 0xFFFF)
        return 0;
    return MakePackedDate(d.day(), d.month(), d.year());
}

// Leading sign and digits, stops at the first other character; 0 without digits.
qint64 leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is;
        // 2147483648 already gives 0.
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return negative ? -value : value;
}

// Day and month cut to the new month's length.
TPackedDate withCutDay(int day, int month, int year)
{
    // 31 January 2023 stepped by a month gives 28 February. For year 0 the length is 0, so the day
    // becomes 0 and the result means no date.
    const int length = DaysInMonth(year, month);
    if (day > length)
        day = length;
    return MakePackedDate(day, month, year);
}

// The whole text must be a number: "12a" gives nothing here, while leadingNumber reads 12 from it.
std::optional<int> strictInt(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// A season bound's day and month in a given year; 29 February in a common year becomes the last
// day of February for an end bound and 1 March for a start bound.
qint64 seasonDay(int year, int month, int day, bool isStart)
{
    if (month == 2 && day == 29 && !QDate::isLeapYear(year)) {
        if (isStart) {
            month = 3;
            day = 1;
        } else {
            day = 28;
        }
    }
    return DateValueEpoch().daysTo(QDate(year, month, day));
}

} // namespace

TPackedDate DateToPacked(TDateTime date)
{
    return qDateToPacked(DateFromDateValue(date));
}

bool IsValidPacked(TPackedDate date)
{
    const int y = PackedYear(date), m = PackedMonth(date), d = PackedDay(date);
    return y >= 1899 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

TDateTime PackedToDate(TPackedDate date)
{
    const QDate d = packedToQDate(date);
    return d.isValid() ? DateValueFromDate(d) : NoDate;
}

int PackedToDayNumber(TPackedDate date)
{
    return int(std::trunc(PackedToDate(date)));
}

TPackedDate DayNumberToPacked(int dayNumber)
{
    return DateToPacked(double(dayNumber));
}

QString PackedDateToStr(TPackedDate date)
{
    // The blank text is ten characters wide like a written date, so columns keep their width. Only
    // the day is looked at.
    if (PackedDay(date) == 0)
        return QStringLiteral("  .  .    ");
    return QStringLiteral("%1.%2.%3")
        .arg(PackedDay(date), 2, 10, QLatin1Char('0'))
        .arg(PackedMonth(date), 2, 10, QLatin1Char('0'))
        .arg(PackedYear(date), 4, 10, QLatin1Char('0'));
}

QString DateToText(TDateTime date)
{
    return PackedDateToStr(DateToPacked(date));
}

QString DateToQuotedText(TDateTime date)
{
    return QLatin1Char('\'') + DateToText(date) + QLatin1Char('\'');
}

// Reads leniently and does not check the calendar: "31.02.2024" is packed as it stands, and only
// PackedToDate turns it into NoDate. A year below 1000 becomes 0, so "5.3.24" gives no valid date
// either.
TPackedDate TextToPacked(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const QChar sep = CurrentFormatSettings().dateSeparator;
    QString rest = text;
    // Without a further separator the part takes all the rest, so "5" gives day 5 with month and
    // year 0.
    auto takePart = [&]() {
        const qsizetype at = rest.indexOf(sep);
        QString part = at < 0 ? rest : rest.left(at);
        rest = at < 0 ? QString() : rest.mid(at + 1);
        return part;
    };
    const qint64 day = leadingNumber(takePart());
    const qint64 month = leadingNumber(takePart());
    qint64 year = leadingNumber(rest);
    if (year < 1000 || year > 0xFFFF)
        year = 0;
    // Values that do not fit their byte make the date invalid instead of wrapping round.
    if (day < 0 || day > 255 || month < 0 || month > 255)
        return MakePackedDate(0, 0, int(year));
    return MakePackedDate(int(day), int(month), int(year));
}

TDateTime TextToDate(const QString& text)
{
    return PackedToDate(TextToPacked(text));
}

bool IsValidDateText(const QString& text)
{
    QString t = TrimText(text);
    auto takePart = [&]() -> std::optional<int> {
        const qsizetype dot = t.indexOf(QLatin1Char('.'));
        // A missing dot gives -1 and an empty part 0, so both are refused along with parts longer
        // than two characters.
        if (dot != 1 && dot != 2)
            return std::nullopt;
        const auto v = strictInt(t.left(dot));
        t = t.mid(dot + 1);
        return v;
    };
    const auto day = takePart();
    if (!day)
        return false;
    const auto month = takePart();
    if (!month)
        return false;
    const auto year = strictInt(t);
    if (!year)
        return false;
    if (*day < 1 || *day > 31 || *month < 1 || *month > 12)
        return false;
    // Year 0 fails here, since DaysInMonth then gives 0.
    return *day <= DaysInMonth(*year, *month);
}

TPackedDate TodayPacked()
{
    return qDateToPacked(QDate::currentDate());
}

QString TodayText()
{
    return FormatDateTime(QStringLiteral("dd.mm.yyyy"), QDate::currentDate());
}

QString NowTimeText()
{
    return FormatDateTime(QStringLiteral("hh:nn:ss"), QTime::currentTime());
}

TimeBytes NowTimeBytes()
{
    // The clock is read once, so hour, minute and second belong to the same moment.
    const QTime now = QTime::currentTime();
    return {std::uint8_t(now.hour()), std::uint8_t(now.minute()), std::uint8_t(now.second())};
}

int YearOfDate(TDateTime date)
{
    return PackedYear(DateToPacked(date));
}

int MonthOfDate(TDateTime date)
{
    return PackedMonth(DateToPacked(date));
}

int DayOfDate(TDateTime date)
{
    return PackedDay(DateToPacked(date));
}

// Without a valid date the year is 0, which PackedToDate turns into NoDate.
TDateTime FirstOfYear(TDateTime date)
{
    return PackedToDate(MakePackedDate(1, 1, YearOfDate(date)));
}

TDateTime FirstOfMonth(TDateTime date)
{
    const TPackedDate p = DateToPacked(date);
    return PackedToDate(MakePackedDate(1, PackedMonth(p), PackedYear(p)));
}

TDateTime LastOfMonth(TDateTime date)
{
    TPackedDate p = DateToPacked(date);
    p = MakePackedDate(1, PackedMonth(p), PackedYear(p));
    IncPackedMonth(p);
    return PackedToDate(p) - 1.0;
}

// Gives 0 for year 0 or a month outside 1 to 12, which callers use to detect an invalid date.
int DaysInMonth(int year, int month)
{
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year == 0 || month < 1 || month > 12)
        return 0;
    if (month == 2 && QDate::isLeapYear(year))
        return 29;
    return lengths[month - 1];
}

QString MonthName(int month)
{
    return GermanMonthName(month);
}

void IncPackedDay(TPackedDate& date)
{
    // An invalid date has no day number to step from; it stays as it is.
    if (!IsValidPacked(date))
        return;
    const int n = PackedToDayNumber(date);
    // The last step leads from day number 99999 to 100000; from there the date stays.
    if (n > 99999)
        return;
    date = DayNumberToPacked(n + 1);
}

void DecPackedDay(TPackedDate& date)
{
    const int n = PackedToDayNumber(date);
    if (n > 0)
        date = DayNumberToPacked(n - 1);
}

void IncPackedMonth(TPackedDate& date)
{
    IncPackedMonthEx(date, false);
}

// With toMonthEnd 28.2.2023 becomes 31.3.2023, otherwise 28.3.2023. A day once cut does not come
// back by itself: 31 January leads over 28 February to 28 March.
void IncPackedMonthEx(TPackedDate& date, bool toMonthEnd)
{
    int month = PackedMonth(date) + 1;
    int year = PackedYear(date);
    if (month > 12) {
        month = 1;
        ++year;
    }
    const int day = toMonthEnd ? DaysInMonth(year, month) : PackedDay(date);
    date = withCutDay(day, month, year);
}

void DecPackedMonth(TPackedDate& date)
{
    int month = PackedMonth(date) - 1;
    int year = PackedYear(date);
    if (month < 1) {
        month = 12;
        --year;
    }
    date = withCutDay(PackedDay(date), month, year);
}

void IncPackedYear(TPackedDate& date)
{
    date = withCutDay(PackedDay(date), PackedMonth(date), PackedYear(date) + 1);
}

void IncDateMonth(TDateTime& date)
{
    TPackedDate p = DateToPacked(date);
    IncPackedMonth(p);
    date = PackedToDate(p);
}

void DecDateMonth(TDateTime& date)
{
    TPackedDate p = DateToPacked(date);
    DecPackedMonth(p);
    date = PackedToDate(p);
}

// A missing date or bound restricts nothing, even when the other bound is set. Both ends belong to
// the range, and the values are compared with their time of day.
bool DateInRange(TDateTime date, TDateTime from, TDateTime to)
{
    if (date == NoDate || from == NoDate || to == NoDate)
        return true;
    return from <= date && date <= to;
}

// Only day and month of the bounds count, so the season returns each year. For 1 November to 31
// March and 15.1.2024, the end first moves to 2025, then both bounds go back a year, and the date
// lies between 1.11.2023 and 31.3.2024.
bool DateInSeason(TDateTime date, TDateTime from, TDateTime to)
{
    if (from == NoDate || to == NoDate)
        return true;
    const QDate d = DateFromDateValue(date);
    const QDate f = DateFromDateValue(from);
    const QDate t = DateFromDateValue(to);
    if (!d.isValid() || !f.isValid() || !t.isValid())
        return false;
    // Whole days: the season is about days, a time of day on the date does not matter.
    const qint64 day = DateValueEpoch().daysTo(d);
    int fromYear = d.year();
    int toYear = d.year();
    if (seasonDay(toYear, t.month(), t.day(), false) < seasonDay(fromYear, f.month(), f.day(), true))
        ++toYear; // the season runs over the turn of the year
    // The date lies before this year's start, so only the season begun the year before can hold
    // it.
    if (seasonDay(fromYear, f.month(), f.day(), true) > day) {
        --fromYear;
        --toYear;
    }
    return seasonDay(fromYear, f.month(), f.day(), true) <= day
        && day <= seasonDay(toYear, t.month(), t.day(), false);
}

int WeekdayOfYMD(int year, int month, int day)
{
    // MakePackedDate would cut these values to their bits, turning day 257 into day 1.
    if (year < 0 || year > 0xFFFF || month < 0 || month > 255 || day < 0 || day > 255)
        return WeekdayMonFirst(NoDate);
    return WeekdayMonFirst(PackedToDate(MakePackedDate(day, month, year)));
}

// A value without a valid date gives 6, the number of Saturday, which IsWeekendYMD counts as
// weekend.
int WeekdayMonFirst(TDateTime date)
{
    const QDate d = DateFromDateValue(date);
    return d.isValid() ? d.dayOfWeek() : 6;
}

bool IsWeekendYMD(int year, int month, int day)
{
    return WeekdayOfYMD(year, month, day) >= 6;
}

QString WeekdayName(int weekday)
{
    return weekday >= 1 && weekday <= 7 ? GermanDayName(weekday) : QStringLiteral("FEHLER");
}

QString WeekdayShortName(int weekday)
{
    return weekday >= 1 && weekday <= 7 ? GermanDayShortName(weekday).left(2) : QStringLiteral("??");
}
