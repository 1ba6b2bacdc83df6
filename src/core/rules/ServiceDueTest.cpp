/*
 * Decides whether a service falls due within the seven days that start at a given day.
 * IsServiceDue rejects by weekday, service code and season first, then settles the start date and
 * asks NextServiceDate for the first execution not before that day. A row rejected by one of those
 * first tests comes back unchanged; after them an empty start date may be written into it.
 */
#include "core/rules/ServiceDueTest.h"

#include "core/base/PackedDate.h"
#include "core/rules/FixDateMarks.h"

namespace
{

QString OrStar(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral("*") : t;
}

TDateTime DueDateValue(const QDate& date)
{
    return date.isValid() ? DateValueFromDate(date) : NoDate;
}

// One month on; a cut day is carried on, a month end stays a month end.
QDate NextMonth(const QDate& date, bool monthEnd)
{
    TPackedDate p = MakePackedDate(date.day(), date.month(), date.year());
    IncPackedMonthEx(p, monthEnd);
    return QDate(PackedYear(p), PackedMonth(p), PackedDay(p));
}

} // namespace

bool ServiceCodeFits(const QString& tourPattern, const QString& serviceId, ServiceDuePolicy::CodeTest test)
{
    const QString code = OrStar(serviceId);
    const QString pattern = OrStar(tourPattern);
    if (test == ServiceDuePolicy::CodeTest::WholeWildcard)
        return pattern == QLatin1String("*") || code == QLatin1String("*") || pattern.contains(code);
    // A blank code has become "*" in OrStar, so a service without a code passes here for every
    // tour.
    if (code.startsWith(QLatin1Char('*')))
        return true;
    if (test == ServiceDuePolicy::CodeTest::WildcardOnly)
        return false;
    return pattern.contains(QLatin1Char('*')) || pattern.contains(code);
}

bool WeekdayFits(const QString& wtag, int weekday)
{
    const QString digits = wtag.trimmed();
    if (digits.isEmpty() || digits == QLatin1String("*"))
        return true;
    return weekday >= 1 && weekday <= 7 && digits.contains(QChar(u'0' + weekday));
}

QDate NextServiceDate(const ServiceDueRow& row, const QDate& d, const FixDateMarks* marks)
{
    const QDate start = row.startDatum.isValid() ? row.startDatum : d;
    if (start >= d)
        return start;
    const int v = row.intervalWeeks;
    // Only d itself is looked up; without marks no fixed date is found.
    if (v == 0)
        return marks && marks->isMarked(row.tourNr, row.objektNr, row.taetigNr, d) ? d : QDate();
    if (v > 0) {
        const qint64 step = 7LL * v;
        // Rounds the distance up to whole steps: at 2 weeks and 15 days to d, (15 + 13) / 14 * 14
        // = 28 days; exactly 14 days stay 14.
        return start.addDays((start.daysTo(d) + step - 1) / step * step);
    }
    // Taken once from the start date, since next changes; 28 February does not count as a month
    // end.
    const bool monthEnd = start.day() >= 29 && start.day() == start.daysInMonth();
    QDate next = start;
    while (next < d)
        for (int i = 0; i < -v; ++i)
            next = NextMonth(next, monthEnd);
    return next;
}

bool IsServiceDue(ServiceDueRow& row, const QDate& d, const QString& tourPattern,
    const ServiceDuePolicy& policy, const FixDateMarks* marks)
{
    if (policy.testWeekday && !WeekdayFits(row.wtag, d.dayOfWeek()))
        return false;
    if (!ServiceCodeFits(tourPattern, row.serviceId, policy.codeTest))
        return false;
    if (!DateInSeason(DateValueFromDate(d), DueDateValue(row.seasonFrom), DueDateValue(row.seasonTo)))
        return false;
    // The copy carries the substitute start date, so a policy that does not fill it in leaves the
    // row untouched.
    ServiceDueRow probe = row;
    if (!row.startDatum.isValid()) {
        probe.startDatum = policy.emptyStartDate.isValid() ? policy.emptyStartDate : d;
        if (policy.fillsStartDate) {
            row.startDatum = probe.startDatum;
            row.startDateFilled = true;
        }
    }
    if (probe.startDatum >= d.addDays(7))
        return false;
    const QDate next = NextServiceDate(probe, d, marks);
    return next.isValid() && next >= d && next < d.addDays(7);
}

int LookupIntervallWochen(const TLuIntervall& intervals, int code, int missing)
{
    for (const TLuIntervallItem& item : intervals)
        if (item.id == code)
            return item.weeks;
    return missing;
}
