/*
 * Counts, for one object and a billing range, the tour days that fall in it and the tour weeks in
 * which a service is due. The constructor reads tours and their objects into toursByObjekt_; both
 * counts start from that map, find a tour's first date with FirstWeekdayInRange and go on in steps
 * of seven days. serviceWeeks also reads the object's service rows afresh on each call and may
 * write a start date back.
 */
#include "sales/run/CreateRgQuantity.h"

#include "core/data/RowValues.h"
#include "core/rules/ServiceDueTest.h"
#include "core/startup/Hooks.h"
#include "platform/db/table/Table.h"

namespace
{

// The run offers no choice of service codes: only services for every tour count, and a service
// without start date starts with the billing range.
ServiceDuePolicy RecurringDuePolicy(const QDate& rangeStart)
{
    ServiceDuePolicy policy;
    policy.codeTest = ServiceDuePolicy::CodeTest::WildcardOnly;
    policy.emptyStartDate = rangeStart;
    return policy;
}

} // namespace

// Adding 7 keeps the remainder from going negative: from a Wednesday (3) to a Monday (1) gives (1
// - 3 + 7) % 7 = 5 days ahead. Weekday 0 yields an invalid date, which is how tours without a
// weekday drop out of both counts.
QDate FirstWeekdayInRange(int weekday, const QDate& from, const QDate& to)
{
    if (weekday < 1 || weekday > 7 || !from.isValid() || !to.isValid() || to < from)
        return {};
    const QDate d = from.addDays((weekday - from.dayOfWeek() + 7) % 7);
    return d <= to ? d : QDate();
}

RecurringVisitCounter::RecurringVisitCounter()
{
    // Tours are read first because each TourObj row is resolved against this map; a row whose tour
    // is missing is dropped.
    std::map<int, int> weekdayOfTour;
    Table tours(kTuloDB, QStringLiteral("Touren.DB"));
    tours.open();
    for (tours.first(); !tours.eof(); tours.next())
        weekdayOfTour[RowValue::Int(tours, "TO_Nr")] = RowValue::Int(tours, "TO_Wochentag");
    Table objects(kTuloDB, QStringLiteral("TourObj.db"));
    objects.open();
    for (objects.first(); !objects.eof(); objects.next()) {
        const int tourNr = RowValue::Int(objects, "TO_TourNr");
        const auto it = weekdayOfTour.find(tourNr);
        if (it != weekdayOfTour.end())
            toursByObjekt_[RowValue::Int(objects, "TO_Objekt")].push_back({tourNr, it->second});
    }
    int count = 0;
    LoadAusfIntervalle(intervals_, count);
    // Has to run before marks_.load(), since the marks are loaded once here and kept for the
    // counter's lifetime.
    if (AppHooks().planning.RollFixTermine.isSet())
        AppHooks().planning.RollFixTermine();
    marks_.load();
}

int RecurringVisitCounter::tourDays(int objektNr, const QDate& from, const QDate& to) const
{
    const auto it = toursByObjekt_.find(objektNr);
    if (it == toursByObjekt_.end())
        return 0;
    int days = 0;
    for (const TourVisit& tour : it->second) {
        const QDate first = FirstWeekdayInRange(tour.weekday, from, to);
        // With 28 days left after the first hit this adds 28 / 7 + 1 = 5 days. Two tours on the
        // same weekday each add their own.
        if (first.isValid())
            days += int(first.daysTo(to) / 7) + 1;
    }
    return days;
}

int RecurringVisitCounter::serviceWeeks(int objektNr, int taetigNr, const QDate& from, const QDate& to) const
{
    const auto it = toursByObjekt_.find(objektNr);
    if (it == toursByObjekt_.end())
        return 0;
    Table services(kTuloDB, QStringLiteral("ObjTaet.db"));
    services.setIndexName(QStringLiteral("I_TsObjekt"));
    services.open();
    services.setRange({objektNr}, {objektNr});
    Table catalogue(kTuloDB, QStringLiteral("Taetig.DB"));
    catalogue.open();
    ServiceDueRow base;
    base.objektNr = objektNr;
    base.taetigNr = taetigNr;
    if (catalogue.locate(QStringLiteral("T_Nr"), taetigNr)) {
        base.seasonFrom = RowValue::Date(catalogue, "T_SaisonVon");
        base.seasonTo = RowValue::Date(catalogue, "T_SaisonBis");
    }
    const ServiceDuePolicy policy = RecurringDuePolicy(from);
    int weeks = 0;
    for (const TourVisit& tour : it->second) {
        const QDate first = FirstWeekdayInRange(tour.weekday, from, to);
        if (!first.isValid())
            continue;
        for (services.first(); !services.eof(); services.next()) {
            if (RowValue::Int(services, "TS_Taetigkeit") != taetigNr)
                continue;
            // Copied anew for each tour and service row, so a start date filled in for one does
            // not carry over to the next.
            ServiceDueRow row = base;
            row.tourNr = tour.tourNr;
            row.wtag = RowValue::Str(services, "TS_Wtag");
            row.serviceId = RowValue::Str(services, "TS_ServiceID");
            row.startDatum = RowValue::Date(services, "TS_StartDatum");
            const int modus
                = RowValue::IsNull(services, "TS_Modus") ? 1 : RowValue::Int(services, "TS_Modus");
            row.intervalWeeks = LookupIntervallWochen(intervals_, modus, 1);
            for (QDate d = first; d <= to; d = d.addDays(7)) {
                if (IsServiceDue(row, d, QString(), policy, &marks_))
                    ++weeks;
                // A start date filled in by the due test is stored at once, so the next tour's
                // pass over this service row reads it. Clearing the flag keeps the following weeks
                // from writing it again.
                if (row.startDateFilled) {
                    services.edit();
                    RowValue::SetDate(services, "TS_StartDatum", row.startDatum);
                    services.post();
                    row.startDateFilled = false;
                }
            }
        }
    }
    return weeks;
}
