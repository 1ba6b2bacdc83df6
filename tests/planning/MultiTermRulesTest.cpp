/*
 * Checks how an appointment is copied to other dates and objects. MultiTermDate turns a calendar
 * row and a day into a date, counting months from the source's own. CopyTermin makes a new
 * appointment from the record an open table stands on and returns its id, by which the second test
 * reads the copy back.
 */
#include "TourFixture.h"
#include "planning/appointments/TerminRules.h"

#include <QSet>
#include <QTime>

class MultiTermRules : public TourFixture
{
};

TEST_F(MultiTermRules, CalendarCellsGiveTheirDates)
{
    const QDate source(2025, 11, 15);
    struct Case {
        int row;
        int day;
        QDate expected; // invalid: the month has no such day
    };
    // Row 1 is the source's month, so from November 2025 row 4 is February 2026, which has no
    // 29th, and row 12 is October 2026.
    const Case cases[] = {
        {1, 15, source},
        {1, 31, QDate()},
        {2, 31, QDate(2025, 12, 31)},
        {4, 10, QDate(2026, 2, 10)},
        {4, 29, QDate()},
        {12, 1, QDate(2026, 10, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultiTermDate(source, c.row, c.day), c.expected) << c.row << "/" << c.day;
}

TEST_F(MultiTermRules, CopiesKeepTheTextsButNoLinks)
{
    addObjekt(12, QStringLiteral("Haus Sonne"), 7);
    addObjekt(13, QStringLiteral("Haus Mond"), 8);
    addRow("TermObj.DB",
        {{"T_ID", 4}, {"T_Date", QDate(2025, 3, 5)}, {"T_Time", QTime(9, 30)}, {"T_Objekt", 12},
            {"T_ObjName", "Sonne, Eingang B"}, {"T_Kunde", 7}, {"T_Kurztext", "Fenster"},
            {"T_Text", "Alle Fenster"}, {"T_PersNo", 5}, {"T_Betreuer", "Meier"}, {"T_TourNr", 3},
            {"T_Taglist", true}, {"T_TglID", 9}, {"T_LsID", 8}, {"T_GPreis", 12.5}, {"T_Erledigt", true},
            {"T_Alarm", true}, {"T_AlarmDate", QDate(2025, 3, 4)}, {"T_RgNummer", "R1"},
            {"T_SperrDatum", QDate(2025, 3, 5)}});
    Table source(MandantDataPath, QStringLiteral("TermObj.DB"));
    source.open();
    source.first();
    const int id = CopyTermin(source, 13, QDate(2025, 4, 1));
    // The only existing row has T_ID 4, so the copy gets 5.
    EXPECT_EQ(id, 5);
    struct Expect {
        const char* field;
        QVariant value;
    };
    // Name and customer come from object 13, not from the source row, whose "Sonne, Eingang B" and
    // 7 must not survive.
    const Expect expected[] = {{"T_Objekt", 13}, {"T_Date", QDate(2025, 4, 1)}, {"T_Time", QTime(9, 30)},
        {"T_ObjName", "Haus Mond"}, {"T_Kunde", 8}, {"T_Kurztext", "Fenster"}, {"T_PersNo", 5},
        {"T_Betreuer", "Meier"}, {"T_TourNr", 0}, {"T_Taglist", false}, {"T_TglID", 0}, {"T_LsID", 0},
        {"T_Erledigt", false}, {"T_Alarm", false}, {"T_AlarmDate", QVariant()}, {"T_RgNummer", QVariant()},
        {"T_SperrDatum", QVariant()}};
    for (const Expect& e : expected)
        EXPECT_EQ(valueOf("TermObj.DB", "T_ID", id, e.field), e.value) << e.field;
    // The source's price of 12.5 is not carried over.
    EXPECT_DOUBLE_EQ(valueOf("TermObj.DB", "T_ID", id, "T_GPreis").toDouble(), 0.0);
    EXPECT_EQ(rowCount("TglTaet.DB"), 0) << "copies stay off the day lists";
}
