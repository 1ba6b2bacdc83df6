#pragma once

#include "core/documents/DsTools.h"

#include <QDate>
#include <QString>

class FixDateMarks;

// One object service (ObjTaet.db with its catalogue entry) as the due test reads it.
struct ServiceDueRow {
    int tourNr = 0;
    int objektNr = 0;
    int taetigNr = 0;
    QString wtag; // TS_Wtag: weekday digits, 1 Monday .. 7 Sunday
    QString serviceId; // TS_ServiceID
    QDate startDatum; // TS_StartDatum; invalid when empty
    int intervalWeeks = 1; // AI_Wochen of TS_Modus: weeks when above 0, months below 0, 0 fixed dates
    QDate seasonFrom; // T_SaisonVon; invalid: all year
    QDate seasonTo; // T_SaisonBis
    // Set by the due test when it gave an empty start date its value; the caller stores it.
    bool startDateFilled = false;
};

// What differs between the callers of the due test: the day-list generation, the service-date
// planner and the recurring-invoice run.
struct ServiceDuePolicy {
    // The day's weekday must occur in TS_Wtag. The planner checks the tour's days itself.
    bool testWeekday = true;
    enum class CodeTest {
        TourPattern, // a code (not "*") goes with a tour whose pattern contains "*" or the code
        WildcardOnly, // only services with code "*" or none count (no tour pattern is offered)
        WholeWildcard, // the planner's tour choice: pattern or code is exactly "*", or the pattern holds the
                       // code
    };
    CodeTest codeTest = CodeTest::TourPattern;
    // An empty start date becomes the day tested, or this date when valid (the billing range
    // start of the recurring run).
    QDate emptyStartDate;
    // An empty start date is filled in (and reported through startDateFilled); the planner only
    // reads.
    bool fillsStartDate = true;
};

// "Tour pattern takes service code": an empty or blank pattern or code counts as "*".
bool ServiceCodeFits(const QString& tourPattern, const QString& serviceId, ServiceDuePolicy::CodeTest test);
// The weekday digit of the date occurs in the digits; empty or "*" means every day.
bool WeekdayFits(const QString& wtag, int weekday);

// The next execution of the service on or after d: the start date itself when not before d; by
// weeks or months from the start date; for fixed dates d when its day is marked, else invalid.
QDate NextServiceDate(const ServiceDueRow& row, const QDate& d, const FixDateMarks* marks);

// The due test on day d: weekday, service code against the tour pattern, season, start date, and
// the next execution within [d, d + 7).
bool IsServiceDue(ServiceDueRow& row, const QDate& d, const QString& tourPattern,
    const ServiceDuePolicy& policy, const FixDateMarks* marks);

// AI_Wochen of the interval code; `missing` when the list has no such code.
int LookupIntervallWochen(const TLuIntervall& intervals, int code, int missing);
