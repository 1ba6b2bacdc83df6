#include "planning/plancheck/PlanCheckReport.h"

#include "core/data/RowValues.h"
#include "core/documents/DataTool.h"
#include "platform/db/Table.h"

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
    for (tourRows.first(); !tourRows.eof(); tourRows.next())
        tours.emplace(
            Int(tourRows, "TO_Nr"), CheckTour{Int(tourRows, "TO_Wochentag"), Str(tourRows, "TO_ServPatt")});

    // An assignment to a tour number without a tour row still counts as an assignment that
    // never fits.
    std::map<int, std::vector<CheckTour>> toursOfObject;
    Table assignments(kTuloDB, QStringLiteral("TourObj.db"));
    assignments.setIndexName(QStringLiteral("T_IObjNr"));
    assignments.open();
    for (assignments.first(); !assignments.eof(); assignments.next()) {
        const auto t = tours.find(Int(assignments, "TO_TourNr"));
        toursOfObject[Int(assignments, "TO_Objekt")].push_back(t != tours.end() ? t->second : CheckTour{});
    }

    std::map<int, std::vector<CheckService>> servicesOfObject;
    Table services(kTuloDB, QStringLiteral("ObjTaet.db"));
    services.setIndexName(QStringLiteral("I_TsObjekt"));
    services.open();
    for (services.first(); !services.eof(); services.next())
        servicesOfObject[Int(services, "TS_Objekt")].push_back(
            {Int(services, "TS_Taetigkeit"), Str(services, "TS_Wtag"), Str(services, "TS_ServiceID")});

    std::vector<int> objects;
    Table objectRows(kTuloDB, QStringLiteral("Objekte.DB"));
    objectRows.open();
    for (objectRows.first(); !objectRows.eof(); objectRows.next())
        objects.push_back(Int(objectRows, "O_Nr"));
    std::sort(objects.begin(), objects.end());

    static const std::vector<CheckTour> kNone;
    for (const int objektNr : objects) {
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
                if (result == 0) {
                    plannable = true;
                    break;
                }
                if (result == -2)
                    ++codeMisses;
            }
            if (plannable)
                continue;
            lines << PlanCheckLine(objektNr, service.taetigNr,
                codeMisses > 0 ? QStringLiteral("Unpassendes Dienstkennzeichen [%1]").arg(service.code)
                               : QStringLiteral("Unpassende(r) Wochentag(e) [%1]").arg(service.wtag));
        }
    }
    return lines;
}
