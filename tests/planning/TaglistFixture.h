/*
 * Gives the day-list tests a small, fully linked set of rows and the means to extend and read it.
 * SetUp writes master data, tour days, objects, activities, a special function and an appointment
 * into the tables, then creates the data module and grants the rights. The static helpers open the
 * table files on their own, so a test compares what is stored and not what the data module
 * currently shows. All dates derive from one value of today taken when the fixture is constructed.
 */
#pragma once

#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QVariantList>

// Day lists of today, the tour's next run and a past day, written straight into the tables:
//   tour 3 today (tour day 100): object 12 with activity 300 (service 30, backlog 1, with a form
//     function and appointment 500) and activity 301 (service 31)
//   tour 3 in a week (101): object 12 with activity 302 (service 31, backlog 2)
//   tour 4 a week ago (102): object 13 with activity 303 (service 30)
// Tours 3, 4 and 5 run on today's weekday; objects 12 and 13, services 30 and 31.
class TaglistFixture : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        // Points the variable at the test's own folder before the data module is created; TearDown
        // removes it again.
        qputenv("VERIMO_WINDIR", home.path().toUtf8());
        // Tour 5 gets no tour day below, so it is the tour without any day list.
        for (int nr : {3, 4, 5})
            addRow("Touren.DB",
                {{"TO_ID", nr}, {"TO_Nr", nr}, {"TO_Wochentag", today.dayOfWeek()},
                    {"TO_NextDate", today.addDays(7)},
                    {"TO_Beschreibung", QStringLiteral("Tour %1").arg(nr)}});
        // Id and number differ on purpose of the lookup: other tables refer to the object by its
        // O_Nr 12, not by its O_ID 1.
        addRow("Objekte.DB",
            {{"O_ID", 1}, {"O_Nr", 12}, {"O_Match", "Haus Sonne"}, {"O_Strasse", "Sonnenweg 1"},
                {"O_Plz", "12345"}, {"O_Ort", "Sonnental"}, {"O_Aktiv", true}});
        // Has no street, postal code or town, which the address text of the print tests relies on.
        addRow("Objekte.DB", {{"O_ID", 2}, {"O_Nr", 13}, {"O_Match", "Haus Mond"}, {"O_Aktiv", true}});
        addRow("Taetig.DB", {{"T_ID", 1}, {"T_Nr", 30}, {"T_Match", "GLAS"}});
        addRow("Taetig.DB", {{"T_ID", 2}, {"T_Nr", 31}, {"T_Match", "BODEN"}});
        addRow("ObjTaet.db",
            {{"TS_ID", 1}, {"TS_Objekt", 13}, {"TS_Taetigkeit", 30}, {"TS_ServiceID", "A"},
                {"TS_Param", "Glas.rtf"}});
        addRow("ObjTaet.db", {{"TS_ID", 2}, {"TS_Objekt", 13}, {"TS_Taetigkeit", 31}});

        addTourDay(100, 3, today);
        addTourDay(101, 3, today.addDays(7));
        addTourDay(102, 4, today.addDays(-7));
        // The name differs from the object's own "Haus Sonne", so a test can tell which of the two
        // a paper shows.
        addRow("TglObj.DB",
            {{"A_TOID", 200}, {"A_TourID", 100}, {"A_ObjektNr", 12}, {"A_ObjektBez", "Sonne Eingang"}});
        addRow("TglObj.DB",
            {{"A_TOID", 201}, {"A_TourID", 101}, {"A_ObjektNr", 12}, {"A_ObjektBez", "Haus Sonne"}});
        addRow("TglObj.DB",
            {{"A_TOID", 202}, {"A_TourID", 102}, {"A_ObjektNr", 13}, {"A_ObjektBez", "Haus Mond"}});
        // Activity 300 names appointment 500, and the appointment names 300 in T_TglID. Both sides
        // must change together.
        addActivity(300, 100, 12, 30, 1, 500);
        addActivity(301, 100, 12, 31, 0);
        addActivity(302, 101, 12, 31, 2);
        addActivity(303, 102, 13, 30, 0);
        addRow("TglFunc.DB",
            {{"FL_ID", 1}, {"FL_Date", today}, {"FL_TourNr", 3}, {"FL_ObjNr", 12}, {"FL_TaetigNr", 30},
                {"FL_Type", 1}, {"FL_Param", "Form1.rtf"}});
        addRow("TermObj.DB",
            {{"T_ID", 500}, {"T_Date", today}, {"T_Objekt", 12}, {"T_ObjName", "Haus Sonne"}, {"T_TourNr", 3},
                {"T_TglID", 300}, {"T_Taglist", true}, {"T_Erledigt", false},
                {"T_Kurztext", "Fenster putzen"}});
        // Created after the rows are written, so that it starts on filled tables.
        createModule();
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = AllRightBits;
    }

    void TearDown() override
    {
        // The user record is global, so the rights granted here would otherwise reach the next
        // test.
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    static void addTourDay(int id, int tourNr, const QDate& date)
    {
        addRow("TglTour.DB",
            {{"A_TourID", id}, {"A_TourNr", tourNr}, {"A_Date", date}, {"A_PersName", "Meier"},
                {"A_Bezeichnung", QStringLiteral("Tour %1").arg(tourNr)}});
    }

    // tourId is the id of the tour day, such as 100, not the tour number 3. A terminId of 0 means
    // no appointment.
    static void addActivity(int id, int tourId, int objektNr, int taetigNr, int backlog, int terminId = 0)
    {
        addRow("TglTaet.DB",
            {{"A_TOTID", id}, {"A_TourID", tourId}, {"A_ObjNr", objektNr}, {"A_TaetigNr", taetigNr},
                {"A_Source", 0}, {"A_State", 0}, {"A_Rueckstand", backlog}, {"A_ServiceID", "*"},
                {"A_TermID", terminId}, {"A_ZusatzText", QStringLiteral("Leistung %1").arg(taetigNr)}});
    }

    // The field of the first stored row holding the key; null without one.
    static QVariant stored(const QString& table, const QString& key, const QVariant& id, const QString& field)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(key, id) ? t.fieldByName(field)->value() : QVariant();
    }

    // Fields and values are paired by index, so values must be at least as long as fields. With
    // the rows of SetUp, A_TourID = 100 in TglTaet.DB counts 2, activities 300 and 301. Without
    // fields every row counts.
    static int countWhere(const QString& table, const QStringList& fields, const QVariantList& values)
    {
        Table t(MandantDataPath, table);
        t.open();
        int n = 0;
        for (t.first(); !t.eof(); t.next()) {
            bool all = true;
            for (int i = 0; i < fields.size(); ++i)
                all = all && t.fieldByName(fields[i])->value() == values[i];
            n += all ? 1 : 0;
        }
        return n;
    }

    // The A_TourID of the tour's day list on the date; 0 without one.
    static int tourDayOf(int tourNr, const QDate& date)
    {
        Table t(MandantDataPath, QStringLiteral("TglTour.DB"));
        t.open();
        // The first match wins: tour 3 gives 100 for today and 101 for a week later.
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("A_TourNr")->asInteger() == tourNr && t.fieldByName("A_Date")->asDate() == date)
                return t.fieldByName("A_TourID")->asInteger();
        return 0;
    }

    // Taken once per test, so a test running past midnight keeps comparing against the same day.
    const QDate today = QDate::currentDate();
};
