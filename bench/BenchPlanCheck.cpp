// Speed of the plan check over 20,000 objects with 5 services each: 200 tours Monday to Friday with
// 100 objects each, one object in ten on a second tour, one in fifty on none; services with
// weekday digits and service codes, some of which no tour of their object takes. The report built
// headless and the window's text on activation, median of 5 runs. Goal: below 2 s.
#include "planning/plancheck/PlanCheckReport.h"
#include "planning/plancheck/Plancheck.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVariantMap>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

// The fill loops and the final printf lines read the same counts, so changing one changes data and
// output together. 20,000 objects with 5 services give 100,000 service rows.
constexpr int kCheckObjects = 20'000;
constexpr int kCheckServices = 5;
constexpr int kCheckTours = 200;
constexpr int kCheckRuns = 5;

// Each map key is the field name to set and its value goes in unconverted, so one helper serves
// four tables with different columns. Nothing is stored before post.
void CheckAddRow(Table& t, const QVariantMap& values)
{
    t.append();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.fieldByName(it.key())->setValue(it.value());
    t.post();
}

// The sort puts the 5 times in order and index 5 / 2 = 2 picks the third, so a slow first run or
// one disturbed run does not move the result. This needs kCheckRuns to be at least 1; an even
// count would take the upper of the two middle times.
double CheckMedianMs(const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < kCheckRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Returns the number of services.
int FillCheckPlan()
{
    const QString db = QStringLiteral("TuloDB");
    Table objekte(db, QStringLiteral("Objekte.DB"));
    Table tours(db, QStringLiteral("Touren.DB"));
    Table tourObjects(db, QStringLiteral("TourObj.db"));
    Table services(db, QStringLiteral("ObjTaet.db"));
    for (Table* t : {&objekte, &tours, &tourObjects, &services})
        t->open();
    // One transaction covers the whole fill of 141,800 rows, since a commit per row would make the
    // setup far longer than the measurement. The tables are opened first because the transaction
    // takes its database from one of them.
    Transaction tx(objekte.database());
    // Weekdays run 1 to 5 and start again: tour 5 gets 5, tour 6 gets 1. Only tours whose number
    // divides by 3 carry the pattern AB.
    for (int t = 1; t <= kCheckTours; ++t)
        CheckAddRow(tours,
            {{"TO_ID", t}, {"TO_Nr", t}, {"TO_Beschreibung", QStringLiteral("Tour %1").arg(t)},
                {"TO_Wochentag", 1 + (t - 1) % 5}, {"TO_NextDate", QDate(2030, 1, 7)},
                {"TO_ServPatt", t % 3 == 0 ? QStringLiteral("AB") : QString()}, {"TO_Kind", 0}});
    int assignment = 0;
    int tsId = 0;
    const QString weekdays[]
        = {QStringLiteral("*"), QString(), QStringLiteral("135"), QStringLiteral("24"), QStringLiteral("6")};
    const QString codes[] = {QString(), QStringLiteral("*"), QStringLiteral("A"), QStringLiteral("C")};
    for (int o = 1; o <= kCheckObjects; ++o) {
        CheckAddRow(objekte, {{"O_ID", o}, {"O_Nr", o}, {"O_Match", QStringLiteral("Objekt %1").arg(o)}});
        // Objects 50, 100, 150 and so on get no tour, so none of their services can be taken. The
        // others wrap around the tours: object 1 and object 201 both land on tour 1.
        if (o % 50 != 0)
            CheckAddRow(tourObjects,
                {{"T_TourID", ++assignment}, {"TO_TourNr", 1 + (o - 1) % kCheckTours}, {"TO_Objekt", o}});
        // The second tour is the one after the first: object 11 is on tours 11 and 12, which have
        // different weekdays. Objects ending in 1 are never multiples of 50, so each of them has a
        // first tour too.
        if (o % 10 == 1)
            CheckAddRow(tourObjects,
                {{"T_TourID", ++assignment}, {"TO_TourNr", 1 + o % kCheckTours}, {"TO_Objekt", o}});
        // Only service 1 varies in its weekdays and only service 2 in its code; the rest leave
        // both empty. Object 4 gets weekday 6, which no tour has.
        for (int s = 1; s <= kCheckServices; ++s)
            CheckAddRow(services,
                {{"TS_ID", ++tsId}, {"TS_Objekt", o}, {"TS_Taetigkeit", s + 10 * (o % 7)}, {"TS_Modus", 1},
                    {"TS_Wtag", s == 1 ? weekdays[o % 5] : QString()},
                    {"TS_ServiceID", s == 2 ? codes[o % 4] : QString()}});
    }
    tx.commit();
    return tsId;
}

} // namespace

int main(int argc, char** argv)
{
    // QApplication reads the variable while it is constructed, so it is set before. A value
    // already given by the caller is kept, which allows a run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    for (const char* name : {"Objekte", "Touren", "TourObj", "ObjTaet"})
        CreateTableByDef(data, TableCatalog::get(QLatin1String(name)), true);
    // FillCheckPlan opens its tables by this alias, so it has to point at the temporary folder
    // before the fill.
    Session::instance().addAlias(QStringLiteral("TuloDB"), data);
    const int services = FillCheckPlan();

    int lines = 0;
    const double report = CheckMedianMs([&] { lines = int(BuildPlanCheckReport().size()) - 4; });
    // The form is built once outside the timing, so the five runs measure activation alone.
    TF_PlanCheck form;
    const double window = CheckMedianMs([&] { form.FormActivate(); });
    std::printf("Plan check of %d objects with %d services: %d unplannable services\n", kCheckObjects,
        services, lines);
    std::printf("  report (BuildPlanCheckReport) : %8.1f ms (goal < 2000 ms)\n", report);
    std::printf("  window text (FormActivate)    : %8.1f ms (goal < 2000 ms)\n", window);
    // The exit code tells whether any unplannable service was found, not whether the goal was met;
    // an empty result would mean the check had nothing to report on this data.
    return lines > 0 ? 0 : 1;
}
