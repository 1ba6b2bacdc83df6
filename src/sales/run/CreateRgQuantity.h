#pragma once

#include "core/documents/DsTools.h"
#include "core/rules/FixDateMarks.h"

#include <QDate>

#include <map>
#include <vector>

// The quantity factors of service lines in a recurring invoice: tour days of the object and
// weeks in which one of its services is due, over a billing range. Tours and their objects, the
// execution intervals and the fixed dates are read once per run.
class RecurringVisitCounter
{
public:
    // Reads tours, tour objects, the execution intervals and the fixed dates (rolled first, so no
    // month string of a year gone by is read).
    RecurringVisitCounter();

    // Days in [from, to] on which a tour of the object runs; a tour without weekday, or whose
    // weekday does not occur in the range, counts no day.
    int tourDays(int objektNr, const QDate& from, const QDate& to) const;
    // Tour weeks in [from, to] in which the service of the object is due (S_Rechmode 2). Writes
    // TS_StartDatum := from into a service row that has none.
    int serviceWeeks(int objektNr, int taetigNr, const QDate& from, const QDate& to) const;

private:
    struct TourVisit {
        int tourNr = 0;
        int weekday = 0; // 1 Monday .. 7 Sunday, 0 none
    };
    std::map<int, std::vector<TourVisit>> toursByObjekt_;
    TLuIntervall intervals_;
    FixDateMarks marks_;
};

// The first day in [from, to] with the weekday; invalid when the range holds none.
QDate FirstWeekdayInRange(int weekday, const QDate& from, const QDate& to);
