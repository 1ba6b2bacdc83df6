/*
 * Moves finished day-list activities into the control reports. The run walks tours, objects and
 * activities in nested loops over the data module's own tables, and for a done or skipped activity
 * it fills a BerichtExecution, books it and deletes the activity in one transaction. The print
 * date comes from the object's interval and the tour date. Clean-up follows the loop, because
 * emptiness of objects and tours can be judged only once their activities have gone.
 */
#include "planning/reports/BerichtCreate.h"

#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/EditStoredRow.h"
#include "core/data/RowValues.h"
#include "planning/daylist/TaglistRules.h"
#include "planning/reports/BerichtBooking.h"
#include "planning/reports/BerichtObjekt.h"
#include "planning/reports/BerichtTables.h"
#include "planning/reports/BerichtTermin.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"

#include <map>

namespace
{

using RowValue::Date;
using RowValue::Int;
using RowValue::Str;
using RowValue::Value;

// Asked twice in the run: first on the row as the cursor shows it, then on the stored row once it
// is being edited.
bool StateEntersBericht(int state)
{
    return state == kBerStateSkipped || state == kBerStateDone;
}

// Puts a table's filter flag back however the run ends.
class TourFilterOff
{
public:
    explicit TourFilterOff(Table* t)
        : t_(t)
        , was_(t->isFiltered())
    {
        // With the filter on, tours hidden by it would be left out of the run.
        t_->setFiltered(false);
    }
    ~TourFilterOff() { t_->setFiltered(was_); }
    TourFilterOff(const TourFilterOff&) = delete;
    TourFilterOff& operator=(const TourFilterOff&) = delete;

private:
    Table* t_;
    bool was_;
};

} // namespace

int CreateBerichteRun(TDataModule1& dm, const BerichtCreateProgress& progress)
{
    Table* tours = dm.TabTglTour;
    Table* objects = dm.TabTglObjekt;
    Table* activities = dm.TabTglTaetig;
    const std::shared_ptr<Database> db = Session::instance().database(kTuloDB);
    BerichtBooking booking;
    // Objects met so far, so that an object on many tours is read once per run. Unknown numbers
    // are kept too, with exists false.
    std::map<int, BerichtObjekt> objekte;
    int count = 0;
    {
        TourFilterOff unfiltered(tours);
        const bool wasOpen = tours->isActive();
        tours->open();
        for (tours->first(); !tours->eof(); tours->next()) {
            QDate tourDate = Date(tours, "A_Date");
            // A tour without a valid date counts as one of today, since the print date is worked
            // out from this date.
            if (!tourDate.isValid())
                tourDate = QDate::currentDate();
            for (objects->first(); !objects->eof(); objects->next()) {
                activities->first();
                // The loop has no next() of its own: the branches that leave a row in place step
                // on themselves, while after deleteRecord the cursor is expected on the following
                // row. A next() after the deletion would skip an activity.
                while (!activities->eof()) {
                    const int objektNr = Int(activities, "A_ObjNr");
                    auto found = objekte.find(objektNr);
                    if (found == objekte.end())
                        found = objekte.emplace(objektNr, ReadBerichtObjekt(objektNr)).first;
                    const BerichtObjekt& o = found->second;
                    if (!o.exists || !StateEntersBericht(Int(activities, "A_State"))) {
                        activities->next();
                        continue;
                    }
                    // The line and the activity's removal stand or fall together, and are
                    // decided on the activity as stored now, under its lock: one another
                    // workstation booked meanwhile is gone and is passed over.
                    Transaction tx(db);
                    // No next() here: the row is gone, and the loop goes on with whatever row the
                    // cursor now stands on.
                    if (!EditStoredRow(*activities))
                        continue;
                    const int state = Int(activities, "A_State");
                    // The object number is compared again because o was read for the earlier one;
                    // its mode and interval would be wrong for another object. The pending edit
                    // must be cancelled before the cursor moves on.
                    if (Int(activities, "A_ObjNr") != objektNr || !StateEntersBericht(state)) {
                        activities->cancel();
                        activities->next();
                        continue;
                    }
                    BerichtExecution e;
                    e.objektNr = objektNr;
                    e.taetigNr = Int(activities, "A_TaetigNr");
                    e.modus = o.modus;
                    e.state = state;
                    e.tourDate = tourDate;
                    // With an empty interval pattern a tour of 10.03.2024 prints on 31.03.2024,
                    // the last day of its month.
                    e.printDate = BerichtDruckTerminForInterval(o.intervall, tourDate);
                    e.tourNr = Int(tours, "A_TourNr");
                    e.persNr = Int(tours, "A_PersNr");
                    e.kunde = Int(objects, "A_Kunde");
                    e.rueckstand = Int(activities, "A_Rueckstand");
                    e.zusatzText = Str(activities, "A_ZusatzText");
                    e.tourText = Value(*activities, "A_TourText");
                    e.kontrollText = Value(*activities, "A_KontrollText");
                    booking.book(e);
                    activities->deleteRecord();
                    // Counting comes after the commit, so the progress number covers stored lines
                    // and not one that failed halfway.
                    tx.commit();
                    ++count;
                    if (progress.counted)
                        progress.counted(count);
                }
            }
        }
        if (!wasOpen)
            tours->close();
    }
    // Runs even when no activity was taken. The comparison is strict, so rows dated today stay.
    DeleteFilteredRecords(kTuloDB, kTglFuncDB,
        QStringLiteral("FL_Date<%1").arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    if (count > 0) {
        if (progress.removingEmpty)
            progress.removingEmpty();
        DeleteEmptyTaglistRows();
        // The rows were deleted through other cursors, so the data module's table has to read them
        // anew.
        RefreshIfActive(tours);
    }
    return count;
}

void DeleteEmptyTaglistRows()
{
    const std::shared_ptr<Database> db = Session::instance().database(kTuloDB);
    Transaction tx(db);
    Table activities(kTuloDB, kTglTaetDB);
    activities.open();
    Table objects(kTuloDB, kTglObjDB);
    objects.open();
    objects.first();
    while (!objects.eof()) {
        // Tour and object number are matched together: an activity of the same object on another
        // tour does not keep this row.
        if (activities.locate(
                QStringLiteral("A_TourID;A_ObjNr"), {Int(objects, "A_TourID"), Int(objects, "A_ObjektNr")}))
            objects.next();
        else
            objects.deleteRecord();
    }
    // Tours come second and are checked through the same objects cursor, after its deletions. A
    // tour whose last object was removed just above therefore goes in this run as well.
    Table tours(kTuloDB, kTglTourDB);
    tours.open();
    tours.first();
    while (!tours.eof()) {
        if (objects.locate(QStringLiteral("A_TourID"), Int(tours, "A_TourID")))
            tours.next();
        else
            tours.deleteRecord();
    }
    tx.commit();
}
