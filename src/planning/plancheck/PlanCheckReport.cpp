/*
 * Finds the services that none of their object's tours can take on and lists them as text with a
 * reason. BuildPlanCheckReport loads tours, assignments and services into maps keyed by number,
 * then walks the sorted objects and tries each service against the assigned tours. The tours have
 * to be loaded before the assignments, because each assignment copies the weekday and pattern of
 * its tour.
 */
#include "planning/plancheck/PlanCheckReport.h"

#include "core/data/RowValues.h"
#include "core/documents/DataTool.h"
#include "platform/db/store/NamedStatements.h"
#include "platform/db/store/Query.h"
#include "platform/db/table/Table.h"

#include <algorithm>
#include <map>
#include <vector>

namespace
{

using RowValue::Int;
using RowValue::Str;

struct CheckTour {
    int weekday = 0;
    QString pattern;
};

struct CheckService {
    int taetigNr = 0;
    QString wtag;
    QString code;
};

} // namespace

// Object 12 and service 345 start the line with "    12   345 ". A number of more than six digits
// is not cut but pushes the rest to the right. The reason is inserted last, so text such as "%1"
// inside it is not taken for a placeholder.
QString PlanCheckLine(int objektNr, int taetigNr, const QString& reason)
{
    return QStringLiteral("%1%2 %3").arg(objektNr, 6).arg(taetigNr, 6).arg(reason);
}

QStringList BuildPlanCheckReport()
{
    QStringList lines{QStringLiteral("Nicht planbare Objekt-Tätigkeiten"), QString(),
        QStringLiteral("ObjNr. T-Nr. Fehlerursache"), QString(60, QLatin1Char('-'))};

    std::map<int, CheckTour> tours;
    Table tourRows(kTuloDB, QStringLiteral("Touren.DB"));
    tourRows.open();
    // emplace keeps the first row when a tour number occurs twice.
    for (tourRows.first(); !tourRows.eof(); tourRows.next())
        tours.emplace(
            Int(tourRows, "TO_Nr"), CheckTour{Int(tourRows, "TO_Wochentag"), Str(tourRows, "TO_ServPatt")});

    // The object rows are wide and the services many: each is read in one statement of the few
    // columns the check needs. An assignment to a tour number without a tour row still counts as
    // an assignment that never fits.
    std::map<int, std::vector<CheckTour>> toursOfObject;
    Query assignments(kTuloDB);
    assignments.setStatement(NamedStatement::PlanCheckAssignments);
    assignments.open();
    const QString objekt = QStringLiteral("TO_Objekt"), tourNr = QStringLiteral("TO_TourNr");
    for (assignments.first(); !assignments.eof(); assignments.next()) {
        const auto t = tours.find(int(assignments.asInteger(tourNr)));
        // An unknown tour still adds an entry, with weekday 0 and an empty pattern. The object's
        // list is then not empty, so its services are not reported as "Keine Tour-Zuordnung".
        toursOfObject[int(assignments.asInteger(objekt))].push_back(
            t != tours.end() ? t->second : CheckTour{});
    }

    std::map<int, std::vector<CheckService>> servicesOfObject;
    Query services(kTuloDB);
    services.setStatement(NamedStatement::PlanCheckServices);
    services.open();
    const QString tsObjekt = QStringLiteral("TS_Objekt"), taetigkeit = QStringLiteral("TS_Taetigkeit"),
                  wtag = QStringLiteral("TS_Wtag"), serviceId = QStringLiteral("TS_ServiceID");
    for (services.first(); !services.eof(); services.next())
        servicesOfObject[int(services.asInteger(tsObjekt))].push_back(
            {int(services.asInteger(taetigkeit)), services.asString(wtag), services.asString(serviceId)});

    std::vector<int> objects;
    Query objectRows(kTuloDB);
    objectRows.setStatement(NamedStatement::PlanCheckObjects);
    objectRows.open();
    const QString oNr = QStringLiteral("O_Nr");
    for (objectRows.first(); !objectRows.eof(); objectRows.next())
        objects.push_back(int(objectRows.asInteger(oNr)));
    std::sort(objects.begin(), objects.end());

    // Stands in for the list of an object without assignments; assigned is a reference and needs
    // something lasting to refer to.
    static const std::vector<CheckTour> kNone;
    for (const int objektNr : objects) {
        // Objects without services leave no line. Using find instead of the index operator avoids
        // adding empty entries to the map.
        const auto s = servicesOfObject.find(objektNr);
        if (s == servicesOfObject.end())
            continue;
        const auto a = toursOfObject.find(objektNr);
        const std::vector<CheckTour>& assigned = a != toursOfObject.end() ? a->second : kNone;
        for (const CheckService& service : s->second) {
            if (assigned.empty()) {
                lines << PlanCheckLine(objektNr, service.taetigNr, QStringLiteral("Keine Tour-Zuordnung"));
                continue;
            }
            bool plannable = false;
            int codeMisses = 0;
            for (const CheckTour& tour : assigned) {
                const int result = MatchTourTaetig(tour.weekday, tour.pattern, service.wtag, service.code);
                // One fitting tour is enough, so the remaining tours are not tried and the service
                // gets no line.
                if (result == 0) {
                    plannable = true;
                    break;
                }
                // -2 is counted as a mismatch of the service code; every other non-zero result
                // falls under the weekday reason below.
                if (result == -2)
                    ++codeMisses;
            }
            if (plannable)
                continue;
            // A single code mismatch decides the reason. With three tours, one returning -2 and
            // two returning other non-zero values, codeMisses is 1 and the line shows the service
            // code instead of the weekdays.
            lines << PlanCheckLine(objektNr, service.taetigNr,
                codeMisses > 0 ? QStringLiteral("Unpassendes Dienstkennzeichen [%1]").arg(service.code)
                               : QStringLiteral("Unpassende(r) Wochentag(e) [%1]").arg(service.wtag));
        }
    }
    return lines;
}
