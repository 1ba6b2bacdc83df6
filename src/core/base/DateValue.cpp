/*
 * Converts between Qt's date and time types and a double that counts days, with the time of day as
 * the fraction. The date and time halves are converted separately and joined in the two date-time
 * functions. An invalid date becomes NoDate, but 0.0 converts back to the valid day 30.12.1899, so
 * callers have to test for NoDate themselves.
 */
#include "core/base/DateValue.h"

#include <cmath>

namespace
{

constexpr double msPerDay = 86400000.0;
// 01.01.0001 and 31.12.9999 as day numbers.
constexpr double firstDayNumber = -693593.0;
constexpr double lastDayNumber = 2958465.0;

} // namespace

QDate DateValueEpoch()
{
    return QDate(1899, 12, 30);
}

TDateTime DateValueFromDate(const QDate& date)
{
    return date.isValid() ? double(DateValueEpoch().daysTo(date)) : NoDate;
}

TDateTime DateValueFromTime(const QTime& time)
{
    return time.isValid() ? time.msecsSinceStartOfDay() / msPerDay : 0.0;
}

TDateTime DateValueFromDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return NoDate;
    // Before the epoch the fraction still counts forward from midnight, as on the old platform.
    const double days = DateValueFromDate(dateTime.date());
    const double time = DateValueFromTime(dateTime.time());
    // 29.12.1899 06:00 is day -1 and 0.25, stored as -1.25. Truncating gives back -1, and the
    // fraction without its sign gives 0.25.
    return days < 0 ? days - time : days + time;
}

QDate DateFromDateValue(TDateTime value)
{
    if (!std::isfinite(value))
        return QDate();
    const double days = std::trunc(value);
    // Checked before the cast, since a double beyond the range of qint64 must not be converted.
    if (days < firstDayNumber || days > lastDayNumber)
        return QDate();
    return DateValueEpoch().addDays(qint64(days));
}

QTime TimeFromDateValue(TDateTime value)
{
    if (!std::isfinite(value))
        return QTime();
    const double fraction = std::fabs(value - std::trunc(value));
    qint64 ms = qint64(std::llround(fraction * msPerDay));
    // Rounding can reach a full day: 0.999999999 gives 86400000 ms, which is no valid time, so it
    // becomes 23:59:59.999.
    if (ms >= qint64(msPerDay))
        ms = qint64(msPerDay) - 1;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

QDateTime DateTimeFromDateValue(TDateTime value)
{
    const QDate date = DateFromDateValue(value);
    if (!date.isValid())
        return QDateTime();
    return QDateTime(date, TimeFromDateValue(value));
}
