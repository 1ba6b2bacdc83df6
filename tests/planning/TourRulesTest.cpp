/*
 * Checks the tour rules against database tables: what renumbering or deleting a tour does to the
 * rows that hold its number, how its next date is worked out, and how tours and their objects are
 * copied, sorted and moved. The tests add rows, then either change the data module's tour table,
 * which carries the change into the related tables, or call a rule function directly. Results are
 * read back from the tables column by column. An answer to a message box has to be queued before
 * the step that asks for it.
 */
#include "planning/tours/TourRules.h"

#include "TourFixture.h"
#include "core/rules/RulesKunden.h"

#include <QTime>

class TourRules : public TourFixture
{
protected:
    Table* touren() { return dm().TabTour; }

    // Tours 3 and 9 with an object, staff, a fixed date, a day list with a generated and an
    // appointment activity, a special-function row and the appointment itself.
    void addToursWithDayLists()
    {
        addObjekt(12, QStringLiteral("Haus Sonne"));
        const QDate day = QDate::currentDate().addDays(7);
        // The ids count 1 and 2 while the tour numbers are 3 and 9, so mixing up a key with a tour
        // number shows in the expected values.
        int id = 0;
        for (int tour : {3, 9}) {
            ++id;
            addRow("Touren.db", {{"TO_ID", id}, {"TO_Nr", tour}, {"TO_Wochentag", day.dayOfWeek()}});
            addRow("TourObj.db", {{"T_TourID", id}, {"TO_TourNr", tour}, {"TO_Objekt", 12}});
            addRow("TourPers", {{"TP_ID", id}, {"TP_TourNr", tour}, {"TP_Pnr", 1}});
            addRow("TglFterm.DB", {{"TF_ID", id}, {"TF_TourNr", tour}, {"TF_ObjNr", 12}});
            // A_TourID is the key of the day, 1 or 2, and the rows in TglObj and TglTaet refer to
            // it. Only A_TourNr holds the tour number, which is why those two tables are missing
            // from tourNumbers().
            addRow("TglTour.DB", {{"A_TourID", id}, {"A_TourNr", tour}, {"A_Date", day}});
            addRow("TglObj.DB", {{"A_TOID", id}, {"A_TourID", id}, {"A_ObjektNr", 12}});
            // Activities get the keys 10 and 11 for tour 3, and 20 and 21 for tour 9. The first of
            // each pair has no appointment.
            addRow("TglTaet.DB",
                {{"A_TOTID", 10 * id}, {"A_TourID", id}, {"A_ObjNr", 12}, {"A_TaetigNr", 4},
                    {"A_Source", 0}});
            addRow("TglTaet.DB",
                {{"A_TOTID", 10 * id + 1}, {"A_TourID", id}, {"A_ObjNr", 12}, {"A_Source", 3},
                    {"A_TermID", id}});
            addRow("TglFunc.DB",
                {{"FL_ID", id}, {"FL_Date", day}, {"FL_TourNr", tour}, {"FL_ObjNr", 12}, {"FL_TaetigNr", 4}});
            // The link runs both ways: A_TermID in the activity names this row, and T_TglID names
            // the activity, 11 or 21.
            addRow("TermObj.DB",
                {{"T_ID", id}, {"T_Date", day}, {"T_Objekt", 12}, {"T_TourNr", tour}, {"T_Taglist", true},
                    {"T_TglID", 10 * id + 1}});
        }
        touren()->open();
        // Tour 3 stays the current record, the one the tests go on to edit or delete. Tour 9 is
        // there to prove that other tours are left alone.
        moveTo(touren(), "TO_Nr", 3);
    }

    // The tour numbers every table holds, in primary-key order.
    static QList<QVariantList> tourNumbers()
    {
        // TermObj.DB has to stay last: after a deletion the first five lists hold only 9, but this
        // one holds 0 and 9.
        return {column("TourObj.db", "TO_TourNr"), column("TourPers", "TP_TourNr"),
            column("TglFterm.DB", "TF_TourNr"), column("TglTour.DB", "A_TourNr"),
            column("TglFunc.DB", "FL_TourNr"), column("TermObj.DB", "T_TourNr")};
    }
};

TEST_F(TourRules, RenumberingCarriesEveryRowOfTheTourAlong)
{
    addToursWithDayLists();
    boxes->enqueue(MessageAnswer::Yes);
    touren()->edit();
    // Setting the field is enough to raise the question and rewrite the other tables; nothing is
    // posted before they are checked.
    touren()->fieldByName("TO_Nr")->setAsInteger(8);
    EXPECT_EQ(boxes->last().text, ChangeQuestion);
    const QVariantList rewritten{8, 9};
    EXPECT_EQ(tourNumbers(), QList<QVariantList>(6, rewritten));
    EXPECT_EQ(column("TermObj.DB", "T_TglID"), QVariantList({11, 21})) << "the day-list links stay";
}

TEST_F(TourRules, DeletingATourRemovesItsDayListsAndReleasesItsAppointments)
{
    addToursWithDayLists();
    // The day-list window leaves its date filter on the module's tour days.
    dm().TabTglTour->setFilter(QStringLiteral("A_Date='01.01.2001'"));
    // Both tour days lie a week from now, so this filter hides them. The deletion must find the
    // day of tour 3 all the same, or its day list would stay behind.
    dm().TabTglTour->setFiltered(true);
    boxes->enqueue(MessageAnswer::Yes);
    touren()->deleteRecord();
    // Only the first 30 characters are compared, so the rest of the text may differ from the
    // constant.
    EXPECT_EQ(boxes->last().text.left(30), DeleteQuestion.left(30));
    const QVariantList left{9};
    // Five tables lose their row for tour 3. The appointment keeps its row and only has its tour
    // number set to 0.
    EXPECT_EQ(tourNumbers(), QList<QVariantList>({left, left, left, left, left, QVariantList{0, 9}}));
    // The day with key 1 goes together with its object and its activities 10 and 11; what hangs on
    // key 2 stays.
    EXPECT_EQ(column("TglObj.DB", "A_TourID"), QVariantList({2}));
    EXPECT_EQ(column("TglTaet.DB", "A_TOTID"), QVariantList({20, 21}));
    EXPECT_EQ(column("TermObj.DB", "T_ID"), QVariantList({1, 2})) << "appointments are kept";
    EXPECT_EQ(column("TermObj.DB", "T_TglID"), QVariantList({0, 21}));
    EXPECT_EQ(column("TermObj.DB", "T_Taglist"), QVariantList({false, true}));
}

TEST_F(TourRules, ATourWithoutObjectsStillTakesItsFixedDatesAndAppointmentLinksAlong)
{
    addRow("Touren.db", {{"TO_ID", 1}, {"TO_Nr", 4}});
    addRow("TglFterm.DB", {{"TF_ID", 1}, {"TF_TourNr", 4}, {"TF_ObjNr", 12}});
    addRow("TglFunc.DB", {{"FL_ID", 1}, {"FL_TourNr", 4}});
    addRow("TermObj.DB", {{"T_ID", 1}, {"T_TourNr", 4}, {"T_Objekt", 12}});
    touren()->open();
    moveTo(touren(), "TO_Nr", 4);
    // No answer is queued, because a tour without objects, staff or day lists is deleted without
    // asking. Its fixed dates and special-function rows still have to go.
    touren()->deleteRecord();
    EXPECT_EQ(boxes->count(), 0) << "nothing worth a question";
    EXPECT_EQ(rowCount("TglFterm.DB") + rowCount("TglFunc.DB"), 0);
    EXPECT_EQ(column("TermObj.DB", "T_TourNr"), QVariantList({0}));
}

TEST_F(TourRules, TheNextDateFollowsTheWeekday)
{
    const QDate today(2025, 3, 5); // a Wednesday
    struct Case {
        int weekday;
        QDate stored; // invalid: empty
        QDate expected;
    };
    // A past date moves to the next matching weekday, and today counts: Wednesday stays on 5
    // March, Friday gives 7 March. A date ahead on its own weekday is kept. Weekday 0 means no
    // weekday: a stored date stays even when it is past, and an empty one becomes today.
    const Case cases[] = {
        {3, QDate(2025, 3, 3), today}, {5, QDate(2025, 3, 3), QDate(2025, 3, 7)},
        {3, QDate(2025, 3, 26), QDate(2025, 3, 26)}, {0, QDate(2025, 2, 1), QDate(2025, 2, 1)},
        {0, QDate(), today}, {1, QDate(), QDate(2025, 3, 10)},
        {1, QDate(2025, 3, 26), QDate(2025, 3, 31)}, // ahead, but off its weekday
    };
    int id = 0;
    for (const Case& c : cases) {
        ++id;
        QVariantMap row{{"TO_ID", id}, {"TO_Nr", id}, {"TO_Wochentag", c.weekday}};
        // An invalid date is left out of the row, so the field is really empty.
        if (c.stored.isValid())
            row.insert("TO_NextDate", c.stored);
        addRow("Touren.db", row);
    }
    UpdateAllTourNextDates(*touren(), today);
    // The test never opened the table, so the rule has to open it for its work and leave it
    // closed.
    EXPECT_FALSE(touren()->isActive()) << "closed again";
    id = 0;
    for (const Case& c : cases) {
        ++id;
        EXPECT_EQ(valueOf("Touren.db", "TO_Nr", id, "TO_NextDate").toDate(), c.expected) << "tour " << id;
    }
}

TEST_F(TourRules, ATourIsStoredWithItsNextRun)
{
    const QDate today = QDate::currentDate();
    const QDate ahead = today.addDays(30);
    struct Case {
        int weekday;
        QDate typed; // invalid: none
        QDate stored;
    };
    // Without a typed date the next run is counted from today, with one it is counted from that
    // date. Weekday 0 keeps whatever was typed, even ten days in the past, and takes today if
    // nothing was.
    const Case cases[] = {
        {1, QDate(), NextTourWeekday(today, 1)},
        {7, QDate(), NextTourWeekday(today, 7)},
        {0, QDate(), today},
        {5, ahead, NextTourWeekday(ahead, 5)},
        {0, today.addDays(-10), today.addDays(-10)},
        {0, ahead, ahead},
    };
    touren()->open();
    for (const Case& c : cases) {
        touren()->append();
        touren()->fieldByName("TO_Wochentag")->setAsInteger(c.weekday);
        if (c.typed.isValid())
            touren()->fieldByName("TO_NextDate")->setAsDate(c.typed);
        touren()->post();
        // The number is not typed by the test, so it is read after posting to find the stored row
        // again.
        const int nr = touren()->fieldByName("TO_Nr")->asInteger();
        EXPECT_EQ(valueOf("Touren.db", "TO_Nr", nr, "TO_NextDate").toDate(), c.stored)
            << "weekday " << c.weekday;
    }
    // A changed weekday moves a stored date onto it.
    touren()->edit();
    // The current row is still the last case, weekday 0 with a date 30 days ahead, so the new date
    // is counted from there and not from today.
    touren()->fieldByName("TO_Wochentag")->setAsInteger(3);
    touren()->post();
    EXPECT_EQ(touren()->fieldByName("TO_NextDate")->asDate(), NextTourWeekday(ahead, 3));
}

TEST_F(TourRules, AServiceIsColouredWhenTheTourDoesIt)
{
    struct Case {
        int weekday;
        const char* pattern;
        const char* digits;
        const char* service;
        bool takes;
    };
    // Both the weekday and the service must fit. Day 3 is in "135" and day 2 is not; a tour
    // without weekday takes nothing, even with "*" for the days. Empty strings set no limit. "AB"
    // lets B through and stops C, while a service of "*" fits it too.
    const Case cases[] = {
        {3, "*", "135", "A", true},
        {2, "*", "135", "A", false},
        {0, "*", "*", "A", false},
        {7, "", "", "", true},
        {7, "*", "*", "", true},
        {1, "AB", "1", "B", true},
        {1, "AB", "1", "C", false},
        {1, "AB", "1", "*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TourTakesTaetigkeit(c.weekday, c.pattern, c.digits, c.service), c.takes)
            << c.weekday << " " << c.pattern << " " << c.digits << " " << c.service;
}

TEST_F(TourRules, DuplicatingCopiesTheTourAndItsObjectsInOrderButNoStaff)
{
    addRow("Touren.db",
        {{"TO_ID", 1}, {"TO_Nr", 5}, {"TO_Beschreibung", "Nord"}, {"TO_Wochentag", 2}, {"TO_Person", 7},
            {"TO_NextDate", QDate(2025, 3, 4)}, {"TO_Kind", 0}});
    const QVariantList objekte{14, 11, 13, 12};
    const QVariantList von{QTime(8, 0), QTime(9, 0), QVariant(), QTime(11, 0)};
    // Rows go in with falling keys: key 10 gets object 12 and key 7 gets object 14. Read by key
    // they give 14, 11, 13, 12, so a copy made in order of entry would come out reversed.
    for (int i = 0; i < 4; ++i) {
        QVariantMap row{{"T_TourID", 10 - i}, {"TO_TourNr", 5}, {"TO_Objekt", objekte[3 - i]}};
        if (!von[3 - i].isNull())
            row.insert("TO_VonUhr", von[3 - i]);
        addRow("TourObj.db", row);
    }
    addRow("TourPers", {{"TP_ID", 1}, {"TP_TourNr", 5}, {"TP_Pnr", 7}});
    addRow("TglFterm.DB", {{"TF_ID", 1}, {"TF_TourNr", 5}});

    ASSERT_TRUE(DuplicateTour(5, 9));
    // The first call has just created tour 9, so the same call now fails on the target number, and
    // the next one on the missing source.
    EXPECT_FALSE(DuplicateTour(5, 9)) << "the number is taken now";
    EXPECT_FALSE(DuplicateTour(6, 10)) << "no tour 6";
    for (const char* field : {"TO_Beschreibung", "TO_Wochentag", "TO_Person", "TO_NextDate"})
        EXPECT_EQ(valueOf("Touren.db", "TO_Nr", 9, field), valueOf("Touren.db", "TO_Nr", 5, field)) << field;
    // The source row never had a service pattern, yet the copy carries "*".
    EXPECT_EQ(valueOf("Touren.db", "TO_Nr", 9, "TO_ServPatt").toString(), QStringLiteral("*"));
    EXPECT_EQ(valuesWhere("TourObj.db", "TO_Objekt", "TO_TourNr", 9), objekte);
    EXPECT_EQ(valuesWhere("TourObj.db", "TO_VonUhr", "TO_TourNr", 9), von);
    EXPECT_EQ(rowsWith("TourPers", "TP_TourNr", 9) + rowsWith("TglFterm.DB", "TF_TourNr", 9), 0);
}

TEST_F(TourRules, SortingByTimeNeverExchangesARowWithoutStartTime)
{
    struct Case {
        QList<QVariant> von;
        QList<QVariant> expected;
    };
    const QVariant none;
    // A row without start time splits the list, and each part is sorted by itself. So 10:00, none,
    // 8:00 stays as it is, and 9, 8, none, 7, 6 becomes 8, 9, none, 6, 7.
    const Case cases[] = {
        {{QTime(10, 0), QTime(9, 0), QTime(8, 0)}, {QTime(8, 0), QTime(9, 0), QTime(10, 0)}},
        {{QTime(10, 0), none, QTime(8, 0)}, {QTime(10, 0), none, QTime(8, 0)}},
        {{QTime(9, 0), QTime(8, 0), none, QTime(7, 0), QTime(6, 0)},
            {QTime(8, 0), QTime(9, 0), none, QTime(6, 0), QTime(7, 0)}},
    };
    int tour = 0;
    int id = 0;
    for (const Case& c : cases) {
        ++tour;
        for (int i = 0; i < c.von.size(); ++i) {
            // Keys run on across the cases while each case gets its own tour number, so sorting
            // one tour cannot disturb the rows of another.
            QVariantMap row{{"T_TourID", ++id}, {"TO_TourNr", tour}, {"TO_Objekt", 100 + i}};
            if (!c.von[i].isNull())
                row.insert("TO_VonUhr", c.von[i]);
            addRow("TourObj.db", row);
        }
        SortTourObjekteByTime(tour);
        EXPECT_EQ(valuesWhere("TourObj.db", "TO_VonUhr", "TO_TourNr", tour), c.expected) << "tour " << tour;
    }
    // The objects move with their times.
    EXPECT_EQ(valuesWhere("TourObj.db", "TO_Objekt", "TO_TourNr", 1), QVariantList({102, 101, 100}));
}

TEST_F(TourRules, MovingAnObjectExchangesItWithItsNeighbour)
{
    for (int i = 1; i <= 3; ++i)
        addRow("TourObj.db",
            {{"T_TourID", i}, {"TO_TourNr", 2}, {"TO_Objekt", 10 * i}, {"TO_VonUhr", QTime(i, 0)}});
    // The second argument is the row's key, not its object number. The result is the key at which
    // the object ends up, or 0 if there is no neighbour to exchange with.
    EXPECT_EQ(MoveTourObjekt(2, 1, true), 0) << "first row up";
    EXPECT_EQ(MoveTourObjekt(2, 3, false), 0) << "last row down";
    EXPECT_EQ(MoveTourObjekt(2, 1, false), 2);
    // The keys stay in place and the contents change rows: object 10 now sits under key 2. The
    // next call therefore lifts object 30 from key 3 to key 2.
    EXPECT_EQ(valuesWhere("TourObj.db", "TO_Objekt", "TO_TourNr", 2), QVariantList({20, 10, 30}));
    EXPECT_EQ(MoveTourObjekt(2, 3, true), 2);
    EXPECT_EQ(valuesWhere("TourObj.db", "TO_Objekt", "TO_TourNr", 2), QVariantList({20, 30, 10}));
    // Start times travel with their objects: object 20 had 2:00, 30 had 3:00 and 10 had 1:00.
    EXPECT_EQ(valuesWhere("TourObj.db", "TO_VonUhr", "TO_TourNr", 2),
        QVariantList({QTime(2, 0), QTime(3, 0), QTime(1, 0)}));
}
