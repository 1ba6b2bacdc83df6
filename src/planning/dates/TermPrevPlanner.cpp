/*
 * Works out on which days a service of an object is planned and on which it already stands in a
 * day list, and reports each day through the mark function. The stored service row is read once
 * into PlannerContext; then each matching tour is planned either from marked fixed dates, when the
 * interval is 0 weeks, or by stepping its weekly dates through the year from today. The day lists
 * are searched last, so a receiver that keeps one letter for a day ends with "T" where both apply.
 */
#include "planning/dates/TermPrevPlanner.h"

#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesFurther.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "core/rules/FixDateMarks.h"
#include "core/rules/ServiceDueTest.h"
#include "planning/daylist/TaglistRules.h"
#include "platform/db/table/Table.h"

#include <set>

namespace
{

using RowValue::Int;
using RowValue::Str;

struct PlannerTour {
    int nr = 0;
    int weekday = 0;
    QDate nextDate;
    QString pattern;
};

struct PlannerContext {
    int objektNr = 0;
    int taetigNr = 0;
    ServiceDueRow row;
    QString digits; // "1234567" when empty or "*"
    QDate windowStart;
    QDate windowEnd; // excluded
};

bool ReadPlannerContext(PlannerContext& c)
{
    Table services(kTuloDB, QStringLiteral("ObjTaet.db"));
    if (!OpenStoredRows(services, {QStringLiteral("TS_Objekt"), QStringLiteral("TS_Taetigkeit")},
            {c.objektNr, c.taetigNr}))
        return false;
    services.first();
    c.row.objektNr = c.objektNr;
    c.row.taetigNr = c.taetigNr;
    c.row.wtag = Str(services, "TS_Wtag");
    c.row.serviceId = Str(services, "TS_ServiceID");
    c.row.startDatum = RowValue::Date(services, "TS_StartDatum");
    // An empty TS_Modus is read as mode 1. The resulting number of weeks later chooses the kind of
    // planning: 0 means fixed dates.
    c.row.intervalWeeks
        = GetAusfIntervWochen(RowValue::IsNull(services, "TS_Modus") ? 1 : Int(services, "TS_Modus"));
    Table taetig(kTuloDB, QStringLiteral("Taetig.DB"));
    // Without a row for the service both season dates stay invalid, and PlannerInSeason passes
    // them on as NoDate.
    if (OpenFirstStoredRow(taetig, {QStringLiteral("T_Nr")}, {c.taetigNr})) {
        c.row.seasonFrom = RowValue::Date(taetig, "T_SaisonVon");
        c.row.seasonTo = RowValue::Date(taetig, "T_SaisonBis");
    }
    const QString digits = c.row.wtag.trimmed();
    c.digits = digits.isEmpty() || digits == QLatin1String("*") ? QStringLiteral("1234567") : digits;
    return true;
}

bool PlannerTourHoldsObject(int tourNr, int objektNr)
{
    return StoredRowExists(QStringLiteral("TourObj.db"),
        {QStringLiteral("TO_TourNr"), QStringLiteral("TO_Objekt")}, {tourNr, objektNr});
}

// With the digits "135" weekday 3 fits and weekday 2 does not. Weekday 0, from a tour without a
// weekday or from an invalid date, fits nothing.
bool PlannerDigitFits(const QString& digits, int weekday)
{
    return weekday >= 1 && weekday <= 7 && digits.contains(QChar(u'0' + weekday));
}

bool PlannerInSeason(const ServiceDueRow& row, const QDate& d)
{
    auto value = [](const QDate& date) { return date.isValid() ? DateValueFromDate(date) : NoDate; };
    return DateInSeason(DateValueFromDate(d), value(row.seasonFrom), value(row.seasonTo));
}

void PlanFixDates(const PlannerTour& tour, const PlannerContext& c, const FixDateMarks& marks,
    const QDate& today, const TermPrevMarkFn& mark)
{
    if (!PlannerDigitFits(c.digits, tour.weekday))
        return;
    // Fixed dates start at the first of the current month, so days before today are marked too,
    // unlike the interval dates, which start today.
    const QDate first(today.year(), today.month(), 1);
    for (QDate d = first; d < first.addMonths(12); d = d.addDays(1))
        if (d.dayOfWeek() == tour.weekday && marks.isMarked(tour.nr, c.objektNr, c.taetigNr, d)
            && PlannerInSeason(c.row, d))
            mark(QLatin1Char('P'), d);
}

void PlanIntervalDates(const PlannerTour& tour, const PlannerContext& c, const TermPrevMarkFn& mark)
{
    if (!PlannerTourHoldsObject(tour.nr, c.objektNr))
        return;
    // A tour without a next date counts its weeks from the epoch date. The steps are whole weeks,
    // so testing the weekday of this one date covers all later ones.
    const QDate base = tour.nextDate.isValid() ? tour.nextDate : DateValueEpoch();
    if (!PlannerDigitFits(c.digits, base.dayOfWeek()))
        return;
    ServiceDuePolicy policy;
    // The weekday has been tested above against the base date, so the due test leaves it out.
    policy.testWeekday = false;
    policy.fillsStartDate = false;
    policy.codeTest = ServiceDuePolicy::CodeTest::WholeWildcard;
    for (QDate d = c.windowStart; d < c.windowEnd; d = d.addDays(1)) {
        // The base date is raised in whole weeks to the first date not before d, and d counts only
        // when it is hit exactly. From Monday 1 January 2024, the 10th is 9 days on and gives 14
        // days, the 15th, so it is skipped; the 15th itself matches. A tour with weekday 0 is not
        // stepped and can match only its base date.
        QDate next = base;
        if (tour.weekday != 0 && next < d)
            next = next.addDays((next.daysTo(d) + 6) / 7 * 7);
        if (next != d)
            continue;
        ServiceDueRow row = c.row;
        row.tourNr = tour.nr;
        if (IsServiceDue(row, d, tour.pattern, policy, nullptr))
            mark(QLatin1Char('P'), d);
    }
}

void PlanServiceDates(
    int tourNr, bool allTours, const PlannerContext& c, const QDate& today, const TermPrevMarkFn& mark)
{
    FixDateMarks marks;
    // The fixed-date marks are loaded once for all tours, and only when the service has no
    // interval.
    if (c.row.intervalWeeks == 0)
        marks.load();
    Table tours(kTuloDB, QStringLiteral("Touren.DB"));
    tours.setIndexName(QStringLiteral("T_I_Nr"));
    tours.open();
    for (tours.first(); !tours.eof(); tours.next()) {
        PlannerTour tour;
        tour.nr = Int(tours, "TO_Nr");
        if (!allTours && tour.nr != tourNr)
            continue;
        tour.weekday = Int(tours, "TO_Wochentag");
        tour.nextDate = RowValue::Date(tours, "TO_NextDate");
        tour.pattern = Str(tours, "TO_ServPatt").trimmed();
        if (tour.pattern.isEmpty())
            tour.pattern = QStringLiteral("*");
        if (!ServiceCodeFits(tour.pattern, c.row.serviceId, ServiceDuePolicy::CodeTest::WholeWildcard))
            continue;
        if (c.row.intervalWeeks != 0)
            PlanIntervalDates(tour, c, mark);
        else
            PlanFixDates(tour, c, marks, today, mark);
    }
}

// Every tour day of the tour (all tours for 0) holding the service for the object.
void MarkDoneDates(int tourNr, const PlannerContext& c, const TermPrevMarkFn& mark)
{
    Table objects(kTuloDB, kTglObjDB);
    if (!OpenStoredRows(objects, {QStringLiteral("A_ObjektNr")}, {c.objektNr}))
        return;
    // The set keeps each tour day once, however many object rows name it.
    std::set<int> tourIds;
    for (objects.first(); !objects.eof(); objects.next())
        tourIds.insert(Int(objects, "A_TourID"));
    Table activities(kTuloDB, kTglTaetDB);
    activities.setIndexName(QStringLiteral("I_TourObjTaetig"));
    activities.open();
    Table days(kTuloDB, kTglTourDB);
    days.open();
    for (const int tourId : tourIds) {
        if (!activities.findKey({tourId, c.objektNr, c.taetigNr}))
            continue;
        if (!days.locate(QStringLiteral("A_TourID"), tourId))
            continue;
        // The filter looks at tourNr alone, so with allTours set and a tour number given, the
        // day-list marks still cover just that tour.
        if (tourNr != 0 && Int(days, "A_TourNr") != tourNr)
            continue;
        mark(QLatin1Char('T'), RowValue::Date(days, "A_Date"));
    }
}

} // namespace

void PlanTermPrev(
    int tourNr, int objektNr, int taetigNr, bool allTours, const TermPrevMarkFn& mark, const QDate& today)
{
    PlannerContext c;
    c.objektNr = objektNr;
    c.taetigNr = taetigNr;
    c.windowStart = today;
    c.windowEnd = today.addYears(1);
    // Without a stored service row nothing can be planned, but the day lists are still searched.
    if (ReadPlannerContext(c))
        PlanServiceDates(tourNr, allTours, c, today, mark);
    MarkDoneDates(tourNr, c, mark);
}
