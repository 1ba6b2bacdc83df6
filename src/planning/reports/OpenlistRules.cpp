/*
 * Collects the activities still open on the day lists of past days and completes single ones into
 * the control reports. ListOpenTaetigkeiten joins tour days, activities and objects into
 * self-contained rows; CompleteOpenTaetigkeiten later works from such a copy, so it asks the
 * database again before it writes. Within one transaction it books the report line first and then
 * clears the day list from the bottom up: activity, object row, tour day. The two helpers open a
 * cursor of their own per call.
 */
#include "planning/reports/OpenlistRules.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/documents/DataTool.h"
#include "planning/daylist/TaglistRules.h"
#include "planning/reports/BerichtBooking.h"
#include "planning/reports/BerichtTermin.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"

#include <algorithm>
#include <map>

namespace
{

using RowValue::Date;
using RowValue::Int;
using RowValue::Str;
using RowValue::Value;

// The same text serves the tour filter and the log line, so a change of format for one reaches the
// other. An invalid date gives an empty text.
QString OpenlistDateText(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

struct OpenlistObjekt {
    QString match;
    int intervall = 1;
    int modus = 1;
    int kunde = 0;
};

// Deletes the rows of the table whose fields hold the values.
void DeleteOpenlistRows(const QString& tableName, const QStringList& fields, const QVariantList& values)
{
    Table t(kTuloDB, tableName);
    // No matching row is not an error; the caller need not check beforehand.
    if (!OpenStoredRows(t, fields, values))
        return;
    t.first();
    // There is no next() here: the loop relies on deleteRecord moving the cursor to the following
    // row, and a further step would skip rows.
    while (!t.eof())
        t.deleteRecord();
}

bool OpenlistRowsExist(const QString& tableName, const QStringList& fields, const QVariantList& values)
{
    Table t(kTuloDB, tableName);
    return OpenFirstStoredRow(t, fields, values);
}

} // namespace

QList<OpenTaetigkeit> ListOpenTaetigkeiten()
{
    // The objects are read once into a map, which spares a lookup in the table for each activity.
    std::map<int, OpenlistObjekt> objekte;
    {
        Table o(kTuloDB, QStringLiteral("Objekte.DB"));
        o.open();
        for (o.first(); !o.eof(); o.next()) {
            // An interval or mode of 0 or below counts as 1, the same value the struct starts
            // with.
            const auto atLeastOne = [](int v) { return v < 1 ? 1 : v; };
            objekte[Int(o, "O_Nr")] = {Str(o, "O_Match"), atLeastOne(Int(o, "O_BerichtIntervall")),
                atLeastOne(Int(o, "O_BerichtModus")), Int(o, "O_Kunde")};
        }
    }
    QList<OpenTaetigkeit> list;
    Table tours(kTuloDB, kTglTourDB);
    tours.setIndexName(QStringLiteral("I_DateTour"));
    tours.setFilter(
        QStringLiteral("A_Date IS NOT NULL AND A_Date<%1").arg(OpenlistDateText(QDate::currentDate())));
    tours.setFiltered(true);
    tours.open();
    Table activities(kTuloDB, kTglTaetDB);
    activities.setIndexName(QStringLiteral("I_TourObjTaetig"));
    for (tours.first(); !tours.eof(); tours.next()) {
        const int tourId = Int(tours, "A_TourID");
        // The one activities cursor is reused, so it is closed before it is opened on the next
        // tour's rows.
        activities.close();
        if (!OpenStoredRows(activities, {QStringLiteral("A_TourID"), QStringLiteral("A_State")}, {tourId, 0}))
            continue;
        for (activities.first(); !activities.eof(); activities.next()) {
            // An activity whose object number is not in the map is left out, as no interval, mode
            // or customer could be given for it.
            const auto o = objekte.find(Int(activities, "A_ObjNr"));
            if (o == objekte.end())
                continue;
            OpenTaetigkeit r;
            r.date = Date(tours, "A_Date");
            r.tourId = tourId;
            r.tourNr = Int(tours, "A_TourNr");
            r.bezeichnung = Str(tours, "A_Bezeichnung");
            r.persNr = Int(tours, "A_PersNr");
            r.totId = Int(activities, "A_TOTID");
            r.objNr = o->first;
            r.objMatch = o->second.match;
            r.intervall = o->second.intervall;
            r.modus = o->second.modus;
            r.kunde = o->second.kunde;
            r.taetigNr = Int(activities, "A_TaetigNr");
            r.termId = Int(activities, "A_TermID");
            r.rueckstand = Int(activities, "A_Rueckstand");
            r.zusatzText = Str(activities, "A_ZusatzText");
            r.tourText = Value(activities, "A_TourText");
            r.kontrollText = Value(activities, "A_KontrollText");
            list.append(r);
        }
    }
    activities.close();
    // Activities equal in all four keys keep the order in which they were read.
    std::stable_sort(list.begin(), list.end(), [](const OpenTaetigkeit& a, const OpenTaetigkeit& b) {
        return std::tie(a.date, a.tourNr, a.objNr, a.taetigNr)
            < std::tie(b.date, b.tourNr, b.objNr, b.taetigNr);
    });
    return list;
}

QString CompleteOpenTaetigkeiten(const OpenTaetigkeit& row, const QDate& completionDate)
{
    // The print date below follows from this day, while the day-list rows are still looked up by
    // row.date.
    const QDate done = completionDate.isValid() ? completionDate : row.date;
    const BerichtExecution e{.objektNr = row.objNr,
        .taetigNr = row.taetigNr,
        .modus = row.modus,
        .state = 4,
        .tourDate = done,
        .printDate = BerichtDruckTerminForInterval(row.intervall, done),
        .tourNr = row.tourNr,
        .persNr = row.persNr,
        .kunde = row.kunde,
        .rueckstand = row.rueckstand,
        .zusatzText = row.zusatzText,
        .tourText = row.tourText,
        .kontrollText = row.kontrollText,
        .refillCountedLine = true};

    Transaction tx(Session::instance().database(kTuloDB));
    // Asked inside the transaction, which holds the file: an activity another workstation
    // completed since the list was read is gone and is not booked a second time.
    if (!OpenlistRowsExist(kTglTaetDB, {QStringLiteral("A_TOTID")}, {row.totId}))
        return QStringLiteral("%1 wurde inzwischen an einem anderen Arbeitsplatz erledigt")
            .arg(row.taetigNr, 4);
    {
        // The braces end the booking object before the day-list rows are deleted, so its
        // destructor too runs inside the transaction.
        BerichtBooking booking;
        booking.book(e);
    }
    // A term id of 0 means that no appointment is linked.
    if (row.termId != 0)
        SetTerminTagliste(row.termId, 0, 0, row.date);
    // These rows are found by date and tour number, not by tour id, hence the day of the list and
    // not the completion day.
    DeleteOpenlistRows(kTglFuncDB,
        {QStringLiteral("FL_Date"), QStringLiteral("FL_TourNr"), QStringLiteral("FL_ObjNr"),
            QStringLiteral("FL_TaetigNr")},
        {row.date, row.tourNr, row.objNr, row.taetigNr});
    DeleteOpenlistRows(kTglTaetDB, {QStringLiteral("A_TOTID")}, {row.totId});
    // Activities of any state count here: an object with one finished activity left keeps its row,
    // and its tour day stays as well.
    if (!OpenlistRowsExist(
            kTglTaetDB, {QStringLiteral("A_TourID"), QStringLiteral("A_ObjNr")}, {row.tourId, row.objNr})) {
        DeleteOpenlistRows(
            kTglObjDB, {QStringLiteral("A_TourID"), QStringLiteral("A_ObjektNr")}, {row.tourId, row.objNr});
        if (!OpenlistRowsExist(kTglObjDB, {QStringLiteral("A_TourID")}, {row.tourId}))
            DeleteOpenlistRows(kTglTourDB, {QStringLiteral("A_TourID")}, {row.tourId});
    }
    tx.commit();
    // The number is padded on the left to 4 places: 12 becomes two blanks and "12".
    return QStringLiteral("%1 erledigt am :%2 Druckdatum: %3")
        .arg(row.taetigNr, 4)
        .arg(OpenlistDateText(done), OpenlistDateText(e.printDate));
}
