/*
 * Weekday arithmetic for tour dates, with NextTourWeekday as the common step.
 */
#include "core/rules/TourDates.h"

namespace
{

bool IsTourWeekday(int weekday)
{
    return weekday >= 1 && weekday <= 7;
}

} // namespace

QDate NextTourWeekday(const QDate& from, int weekday)
{
    if (!IsTourWeekday(weekday) || !from.isValid())
        return from;
    // Friday to Monday gives (1 - 5 + 7) % 7 = 3 days; adding 7 avoids a negative remainder, and a
    // matching day gives 0.
    return from.addDays((weekday - from.dayOfWeek() + 7) % 7);
}

QDate TourDateToStore(const QDate& stored, int weekday, const QDate& today)
{
    return NextTourWeekday(stored.isValid() ? stored : today, weekday);
}

QDate TourRunOnOrAfter(const QDate& stored, int weekday, const QDate& day)
{
    if (!IsTourWeekday(weekday))
        return stored;
    return NextTourWeekday(stored.isValid() && stored > day ? stored : day, weekday);
}
