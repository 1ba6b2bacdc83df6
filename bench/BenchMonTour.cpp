// The monthly tour plan of a tour with 500 objects on every working day of the month (two services
// each), beside nine tours of 50 objects: reading the month's tours, the tour's objects and the
// first object's services, as opening the plan does. Baseline: reading the same object rows of the
// month in one range. Goal: opening the window below 500 ms.
#include "BenchStats.h"
#include "planning/monplan/EditMonTour.h"
#include "planning/monplan/MonTourModel.h"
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
#include <QTime>

#include <cstdio>
#include <functional>
#include <vector>

namespace
{

constexpr int kBigTourObjects = 500;
constexpr int kSmallTours = 9;
constexpr int kSmallTourObjects = 50;
constexpr int kRuns = 7;
// The fill starts at this date and runs to the end of its month, so it has to be the first day.
// March 2030 has 21 days from Monday to Friday.
const QDate kMonth(2030, 3, 1);

// Times a single call. Whatever the callback creates is also destroyed inside it, so closing
// tables and windows counts. 2,500,000 ns are returned as 2.5.
double MonTourTimeMs(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Needs the four tables to exist and the alias TuloDB to be registered. Returns the number of
// object rows written: 950 a day (500 + 9 x 50) on 21 days make 19,950, with twice as many service
// rows.
int FillDayLists()
{
    const QString db = QStringLiteral("TuloDB");
    Table tours(db, QStringLiteral("TglTour.DB"));
    Table objects(db, QStringLiteral("TglObj.DB"));
    Table activities(db, QStringLiteral("TglTaet.DB"));
    Table objekte(db, QStringLiteral("Objekte.DB"));
    tours.open();
    objects.open();
    activities.open();
    objekte.open();
    // The rows of all four tables are written between here and the commit at the end, as one
    // transaction instead of one for each post.
    Transaction tx(tours.database());
    // The small tours use the numbers 1 to 50 of these same objects, so each A_ObjektNr written
    // below has its row in Objekte.DB.
    for (int o = 1; o <= kBigTourObjects; ++o) {
        objekte.append();
        objekte.fieldByName("O_ID")->setAsInteger(o);
        objekte.fieldByName("O_Nr")->setAsInteger(o);
        objekte.fieldByName("O_Match")->setAsString(QStringLiteral("Objekt %1").arg(o));
        objekte.post();
    }
    // These counters run on through the whole month and keep the row numbers unique. A_TourNr
    // repeats daily, A_TourID does not: 1 March gets the IDs 1 to 10, the next working day, 4
    // March, 11 to 20.
    int tourId = 0;
    int toId = 0;
    int totId = 0;
    for (QDate d = kMonth; d.month() == kMonth.month(); d = d.addDays(1)) {
        // QDate counts from Monday = 1 to Sunday = 7, so this leaves out the weekend.
        if (d.dayOfWeek() > 5)
            continue;
        for (int tour = 1; tour <= 1 + kSmallTours; ++tour) {
            ++tourId;
            tours.append();
            tours.fieldByName("A_TourID")->setAsInteger(tourId);
            tours.fieldByName("A_TourNr")->setAsInteger(tour);
            tours.fieldByName("A_Date")->setAsDate(d);
            tours.fieldByName("A_Bezeichnung")->setAsString(QStringLiteral("Tour %1").arg(tour));
            tours.post();
            // Tour 1 is the large one, the tours 2 to 10 the small ones.
            const int count = tour == 1 ? kBigTourObjects : kSmallTourObjects;
            for (int o = 1; o <= count; ++o) {
                objects.append();
                objects.fieldByName("A_TOID")->setAsInteger(++toId);
                objects.fieldByName("A_TourID")->setAsInteger(tourId);
                objects.fieldByName("A_ObjektNr")->setAsInteger(o);
                objects.fieldByName("A_VonUhr")->setValue(QTime(8, 0));
                objects.fieldByName("A_BisUhr")->setValue(QTime(8, 30));
                objects.post();
                // A service is tied to its object by A_TourID and A_ObjNr together; the A_TOID of
                // the object row is not stored with it.
                for (int s = 1; s <= 2; ++s) {
                    activities.append();
                    activities.fieldByName("A_TOTID")->setAsInteger(++totId);
                    activities.fieldByName("A_TourID")->setAsInteger(tourId);
                    activities.fieldByName("A_ObjNr")->setAsInteger(o);
                    activities.fieldByName("A_TaetigNr")->setAsInteger(s);
                    activities.fieldByName("A_State")->setAsInteger(0);
                    activities.fieldByName("A_Rueckstand")->setAsInteger(0);
                    activities.fieldByName("A_ZusatzText")->setAsString(QStringLiteral("Leistung %1").arg(s));
                    activities.post();
                }
            }
        }
    }
    tx.commit();
    return toId;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    for (const char* name : {"TglTour", "TglObj", "TglTaet", "Objekte"})
        CreateTableByDef(data, TableCatalog::get(QLatin1String(name)), true);
    // FillDayLists and the baseline open their tables through this alias, so it must be registered
    // before them.
    Session::instance().addAlias(QStringLiteral("TuloDB"), data);
    const int objectRows = FillDayLists();

    std::vector<double> window;
    std::vector<double> open;
    std::vector<double> baseline;
    int rows = 0;
    // The three measurements take turns within each run, so a slow phase of the machine touches
    // all of them. The median then ignores single outliers, such as a cold first run.
    for (int run = 0; run < kRuns; ++run) {
        // Each step needs the result of the one before: the first tour's number selects the
        // objects, the first object's number the services. first() must not be called on an empty
        // list, so the month has to contain a tour with objects.
        open.push_back(MonTourTimeMs([&] {
            MonTourMonth month(kMonth.year(), kMonth.month());
            month.loadTours();
            month.loadObjects(month.tours().first().nr);
            month.loadTaetig(month.tours().first().nr, month.objects().first().nr);
            rows = int(month.objects().size());
        }));
        // Building the form, loading the month and destroying the form all count.
        window.push_back(MonTourTimeMs([&] {
            TF_EditMonTour form;
            form.OpenMonth(kMonth.year(), kMonth.month());
        }));
        // No range is set, because the fill wrote only this one month: reading from the first row
        // to the end covers exactly its object rows. Reading a field in each row keeps the scan
        // from being mere cursor movement.
        baseline.push_back(MonTourTimeMs([&] {
            Table t(QStringLiteral("TuloDB"), QStringLiteral("TglObj.DB"));
            t.setReadOnly(true);
            t.open();
            int n = 0;
            for (t.first(); !t.eof(); t.next())
                n += t.fieldByName("A_ObjektNr")->asInteger() > 0 ? 1 : 0;
        }));
    }
    const double w = BenchStats::Median(window);
    const double o = BenchStats::Median(open);
    const double b = BenchStats::Median(baseline);
    std::printf(
        "Touren-Monatsübersicht, Tour mit %d Objekten (%d Objektzeilen im Monat)\n", rows, objectRows);
    std::printf("  Fenster öffnen (Modell und Raster):     %8.1f ms (Ziel < 500 ms)\n", w);
    std::printf("  Modell (Touren, Objekte, Tätigkeiten):  %8.1f ms\n", o);
    // A baseline of zero prints the ratio 0.00 instead of dividing by it.
    std::printf("  Basis (alle Objektzeilen lesen):        %8.1f ms, Verhältnis Fenster/Basis %.2f\n", b,
        b > 0 ? w / b : 0);
    return 0;
}
