// Moves and edits of the monthly tour plan on the day-list tables: tour days, objects and
// activities dragged to other days and tours keep their special functions and appointment links,
// never give a tour two tour days on one date, and leave appointment entries alone.
#include "planning/monplan/MonTourMoves.h"

#include "MonTourFixture.h"
#include "planning/monplan/MonTourModel.h"

namespace
{

const QString kInvalid = QStringLiteral("Ungültige Auswahl!");

class MonTourMovesTest : public MonTourFixture
{
protected:
    // Object 10 starts on tour 1 on the 4th and object 20 on tour 1 on the 11th; tour 2 has no
    // objects until a test adds or moves some.
    void SetUp() override
    {
        MonTourFixture::SetUp();
        addObject(1, 1, 10, QTime(8, 0), QTime(9, 0));
        addObject(2, 2, 20);
        createModule();
        loadMonth();
    }

    // Reloads the tours only. A test that looks at objects or activities in the model must call
    // loadObjects and loadTaetig itself after a drop.
    void loadMonth() { month.loadTours(); }

    // Drops what was taken from the grid of that kind on the 4th of tour 1 onto the day of the tour.
    bool drop(int kind, int fromDay, int fromTour, int objektNr, int taetigNr, int toTour, int toDay)
    {
        MonTourDrag drag;
        // The kind says what is dragged: 0 a whole tour day, 1 an object, 2 a single activity.
        // Tests pass 0 for numbers the kind has no use for.
        drag.kind = kind;
        drag.day = fromDay;
        drag.date = day(fromDay);
        drag.tourNr = fromTour;
        drag.objektNr = objektNr;
        drag.taetigNr = taetigNr;
        const bool changed = MonTourDrop(month, drag, toTour, toDay, today);
        // The drop works on the tables, so the model is read again before the next drop is judged
        // against it.
        loadMonth();
        return changed;
    }

    MonTourMonth month{kYear, kMonth};
    // The first of the month by default, so no day of the plan is in the past unless a test moves
    // this date.
    QDate today = day(1);
};

TEST_F(MonTourMovesTest, AnActivityWithBacklogLeavesOneExecutionBehind)
{
    addActivity({1, 1, 10, 100, 0, 2});
    addFunction(1, day(4), 1, 10, 100);
    // Two days later: the source keeps R with backlog 1, the target gets an open O.
    ASSERT_TRUE(drop(2, 4, 1, 10, 100, 1, 11));
    // Backlog 2 becomes 1 at the source and 0 at the target: the execution that moved now has a
    // row of its own.
    EXPECT_EQ(activities(), (QStringList{"1/10/100:1", "2/10/100:0"}));
    month.loadObjects(1);
    month.loadTaetig(1, 10);
    EXPECT_EQ(month.taetig()[0].letters[4], QLatin1Char('R'));
    EXPECT_EQ(month.taetig()[0].letters[11], QLatin1Char('O'));
    EXPECT_EQ(valueOf("TglTaet.DB", "A_TourID", 2, "A_ServiceID"), "W")
        << "the copy keeps the activity's texts";
    // The source still has an execution to do, so its special function stays and the target gets a
    // second one.
    EXPECT_EQ(functions(), (QStringList{"4 1/10/100", "11 1/10/100"}));
    EXPECT_EQ(month.objects()[MonTourMonth::rowOf(month.objects(), 10)].days[11], 1)
        << "the object row was made";

    // Back to an earlier day: the source loses its backlog, the target takes the rest.
    today = day(1);
    // Backlog 3 this time, moved from the 11th to the 4th: the earlier day ends with 2 and the
    // later with 0. As in the forward move, the sum drops by one, for the execution that became a
    // separate row.
    addActivity({5, 2, 10, 200, 0, 3});
    ASSERT_TRUE(drop(2, 11, 1, 10, 200, 1, 4));
    EXPECT_EQ(activities(), (QStringList{"1/10/100:1", "1/10/200:2", "2/10/100:0", "2/10/200:0"}));
}

TEST_F(MonTourMovesTest, AnActivityMovesWithItsFunctionsAndAppointmentLink)
{
    // State 4, no backlog, appointment 77. With nothing to leave behind, the row itself changes
    // its tour day, and its state goes back to 0.
    addActivity({1, 1, 10, 100, 4, 0, 0, 77});
    addFunction(1, day(4), 1, 10, 100);
    addAppointment(77, 1, 1, day(4));
    ASSERT_TRUE(drop(2, 4, 1, 10, 100, 2, 11));
    EXPECT_EQ(appointment(77), "1 2 11") << "the appointment follows its activity";
    EXPECT_EQ(activities(), (QStringList{"3/10/100:0"}));
    EXPECT_EQ(valueOf("TglTaet.DB", "A_TOTID", 1, "A_TermID"), 77) << "the row itself moved";
    EXPECT_EQ(valueOf("TglTaet.DB", "A_TOTID", 1, "A_Param"), "p");
    EXPECT_EQ(valueOf("TglTaet.DB", "A_TOTID", 1, "A_State"), 0);
    // Here the special function moves and leaves no copy on the 4th, unlike the move with a
    // backlog.
    EXPECT_EQ(functions(), (QStringList{"11 2/10/100"}));
    EXPECT_TRUE(valueOf("TglObj.DB", "A_TOID", 1, "A_TourID").isNull()) << "the empty source object went";
}

TEST_F(MonTourMovesTest, AnActivityOntoTheSameServiceRaisesItsBacklog)
{
    addObject(3, 2, 10);
    addActivity({1, 1, 10, 100, 0, 0, 0, 77});
    addActivity({2, 2, 10, 100, 0, 1});
    addAppointment(77, 1, 1, day(4));
    addFunction(1, day(4), 1, 10, 100);
    addFunction(2, day(11), 1, 10, 100);
    ASSERT_TRUE(drop(2, 4, 1, 10, 100, 1, 11));
    // The target had backlog 1 and takes one more execution, giving 2. Row 1 disappears, so
    // appointment 77 must be linked to row 2 or it would point at nothing.
    EXPECT_EQ(activities(), (QStringList{"2/10/100:2"}));
    EXPECT_EQ(functions(), (QStringList{"11 1/10/100"})) << "one special function, no duplicate";
    EXPECT_EQ(appointment(77), "2 1 11") << "the row taking the execution takes the appointment";
    EXPECT_EQ(valueOf("TglTaet.DB", "A_TOTID", 2, "A_TermID"), 77);
}

TEST_F(MonTourMovesTest, AnObjectMovesWholeOrMergesIntoTheTarget)
{
    addActivity({1, 1, 10, 100});
    addActivity({2, 1, 10, 200, 0, 1});
    addFunction(1, day(4), 1, 10, 200);
    // Tour 2 on the 11th has no object 10: the row moves with its times.
    ASSERT_TRUE(drop(1, 4, 1, 10, 0, 2, 11));
    // Tour day 3 is tour 2 on the 11th. The object row keeps its id 1, and with it its times.
    EXPECT_EQ(valueOf("TglObj.DB", "A_TOID", 1, "A_TourID"), 3);
    EXPECT_EQ(valueOf("TglObj.DB", "A_TOID", 1, "A_VonUhr").toTime(), QTime(8, 0));
    EXPECT_EQ(activities(), (QStringList{"3/10/100:0", "3/10/200:1"}));
    EXPECT_EQ(functions(), (QStringList{"11 2/10/200"}));

    // Back onto tour 1 on the 11th, which has object 10 with service 100 already.
    addObject(4, 2, 10);
    addActivity({3, 2, 10, 100});
    ASSERT_TRUE(drop(1, 11, 2, 10, 0, 1, 11));
    // Service 100 exists on both sides with backlog 0, so the incoming execution raises the target
    // to 1. Service 200 is new there and arrives with its backlog of 1 unchanged.
    EXPECT_EQ(activities(), (QStringList{"2/10/100:1", "2/10/200:1"}));
    EXPECT_TRUE(valueOf("TglObj.DB", "A_TOID", 1, "A_TourID").isNull()) << "the merged source object went";
    EXPECT_EQ(functions(), (QStringList{"11 1/10/200"}));
}

TEST_F(MonTourMovesTest, ATourDayMovesWithinItsRowOnly)
{
    addActivity({1, 1, 10, 100, 0, 0, 0, 78});
    addAppointment(78, 1, 1, day(4));
    addFunction(1, day(4), 1, 10, 100);
    addTourDay(4, 2, day(20), QStringLiteral("Süd"));
    loadMonth();
    struct Case {
        int toTour;
        int toDay;
        QStringList boxes;
    };
    // Tour 2 refuses both the 20th, where it has a tour day, and the 18th, where it has none. Tour
    // 1's own row refuses only the occupied 11th, with a message of its own before the general
    // one.
    const Case refused[] = {
        // Onto another tour's row: tour 1 would get a second day on the 11th (or a foreign number).
        {2, 20, {kInvalid}},
        {2, 18, {kInvalid}},
        {1, 11, {"Diese Tour existiert bereits zum angegebenen Datum!", kInvalid}},
    };
    for (const Case& c : refused) {
        boxes->clear();
        EXPECT_FALSE(drop(0, 4, 1, 0, 0, c.toTour, c.toDay));
        EXPECT_EQ(boxes->texts(), c.boxes) << c.toTour << "/" << c.toDay;
    }
    EXPECT_EQ(valueOf("TglTour.DB", "A_TourID", 1, "A_Date").toDate(), day(4));

    boxes->clear();
    // The answer must be queued before the drop that asks the question. The refused drops above
    // never got as far as asking.
    boxes->enqueue(MessageAnswer::Yes);
    ASSERT_TRUE(drop(0, 4, 1, 0, 0, 1, 18));
    EXPECT_EQ(appointment(78), "1 1 18");
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie wirklich die gesamte Tour verlegen?"});
    EXPECT_EQ(valueOf("TglTour.DB", "A_TourID", 1, "A_Date").toDate(), day(18));
    // The tour day keeps id 1 and only its date changes, so the activity needs no update. The
    // appointment and the special function store the date themselves and must be moved to the
    // 18th.
    EXPECT_EQ(activities(), (QStringList{"1/10/100:0"}));
    EXPECT_EQ(functions(), (QStringList{"18 1/10/100"}));
}

TEST_F(MonTourMovesTest, AppointmentEntriesAndPastDaysAreRefused)
{
    // Source 3 is what marks the entry as untouchable, not its appointment number: activities with
    // source 0 and an appointment move freely in the tests above.
    addActivity({1, 1, 10, 100, 0, 0, 3, 9});
    const QString termin = MonTourTerminRefusal();
    struct Case {
        int kind;
        int toTour;
        int toDay;
        QStringList boxes;
    };
    // One such entry blocks the activity, its object and its whole tour day, each with its own
    // text. For the 30th only the general message appears, although the same entry is dragged.
    const Case cases[] = {
        {2, 1, 11, {termin, kInvalid}},
        {1, 1, 11, {"Im Objekt sind nicht manipulierbare Termineinträge enthalten!", kInvalid}},
        {0, 1, 12, {"In der Tour sind nicht manipulierbare Termineinträge enthalten!", kInvalid}},
        {2, 1, 30, {kInvalid}}, // no tour day of tour 1 on the 30th
    };
    for (const Case& c : cases) {
        boxes->clear();
        EXPECT_FALSE(drop(c.kind, 4, 1, 10, 100, c.toTour, c.toDay));
        EXPECT_EQ(boxes->texts(), c.boxes) << "kind " << c.kind;
    }
    // In the month of today a day before today takes nothing.
    addActivity({2, 2, 10, 200});
    today = day(12);
    boxes->clear();
    EXPECT_FALSE(drop(2, 11, 1, 10, 200, 1, 4));
    EXPECT_EQ(boxes->texts(), QStringList{kInvalid});
    // Today is now 2 April, so the 4th of March is long past, yet the drop works: the day limit
    // applies only within today's own month.
    today = day(2).addMonths(1);
    EXPECT_TRUE(drop(2, 11, 1, 10, 200, 1, 4)) << "other months take any day";

    boxes->clear();
    // Deleting returns 0 and setting the state changes nothing; each of the two calls shows the
    // refusal once.
    EXPECT_EQ(DeleteMonTourTaetigkeit(1, 10, day(4), 100), 0);
    SetMonTourTaetigkeitState(1, 10, day(4), 100, 4);
    EXPECT_EQ(boxes->texts(), (QStringList{termin, termin}));
    EXPECT_EQ(valueOf("TglTaet.DB", "A_TOTID", 1, "A_State"), 0);
}

TEST_F(MonTourMovesTest, AddAndDeleteTellWhatTheyDid)
{
    // The result tells the caller what to refresh: 0 nothing done, 1 the activity only, 2 an
    // object row as well.
    EXPECT_EQ(AddMonTourTaetigkeit(1, 10, day(4), 100, 0), 1) << "object present";
    // The row exists with backlog 0, so the new execution and its backlog of 2 add up to 3.
    EXPECT_EQ(AddMonTourTaetigkeit(1, 10, day(4), 100, 2), 1) << "raises the backlog";
    EXPECT_EQ(AddMonTourTaetigkeit(1, 20, day(4), 200, 0), 2) << "object row made";
    EXPECT_EQ(AddMonTourTaetigkeit(1, 20, day(5), 200, 0), 0) << "no tour day";
    EXPECT_EQ(AddMonTourTaetigkeit(1, 10, day(11), 999, 0), 0) << "no such service";
    EXPECT_EQ(rowsWith("TglObj.DB", "A_ObjektNr", 10), 1) << "no object row without activity";
    EXPECT_EQ(activities(), (QStringList{"1/10/100:3", "1/20/200:0"}));
    // Service 200 has no tour text in the master data, so its match name is used instead.
    EXPECT_EQ(valueOf("TglTaet.DB", "A_ObjNr", 20, "A_ZusatzText"), "Treppe");
    EXPECT_EQ(valueOf("TglTaet.DB", "A_ObjNr", 20, "A_Source"), 1);
    // The new object row takes customer 8 from the record of object 20.
    const QVariant kunde = valueOf("TglObj.DB", "A_TourID;A_ObjektNr", QVariantList{1, 20}, "A_Kunde");
    EXPECT_EQ(kunde, 8);

    EXPECT_EQ(DeleteMonTourTaetigkeit(1, 10, day(4), 200), 0);
    // Each of these is the last activity of its object, so the object row goes with it and the
    // result is 2.
    EXPECT_EQ(DeleteMonTourTaetigkeit(1, 20, day(4), 200), 2);
    EXPECT_EQ(DeleteMonTourTaetigkeit(1, 10, day(4), 100), 2);
    EXPECT_TRUE(activities().isEmpty());
    EXPECT_FALSE(valueOf("TglTour.DB", "A_TourID", 1, "A_Date").isNull()) << "the tour day stays";
}

TEST_F(MonTourMovesTest, BulkCompletionAndObjectsOfATourDay)
{
    // Three activities of one object: an open one, one with source 3 and one in state 2. Only the
    // first is completed; the second causes the message and the third keeps its state.
    addActivity({1, 1, 10, 100});
    addActivity({2, 1, 10, 200, 0, 0, 3, 5});
    addActivity({3, 1, 10, 300, 2});
    CompleteMonTourObjects(1, {10}, day(4));
    EXPECT_EQ(valueOf("TglTaet.DB", "A_TOTID", 1, "A_State"), 4);
    EXPECT_EQ(valueOf("TglTaet.DB", "A_TOTID", 2, "A_State"), 0);
    EXPECT_EQ(valueOf("TglTaet.DB", "A_TOTID", 3, "A_State"), 2);
    EXPECT_EQ(boxes->texts(),
        QStringList{"Mindestens ein Eintrag konnte nicht bearbeitet werden (Termineintrag!)"});

    boxes->clear();
    EXPECT_FALSE(InsertMonTourObjekt(1, 10, day(4)));
    EXPECT_TRUE(InsertMonTourObjekt(1, 20, day(4)));
    EXPECT_FALSE(InsertMonTourObjekt(1, 10, day(11))) << "object 10 has no services";
    EXPECT_EQ(boxes->texts(),
        (QStringList{"Dieses Objekt ist bereits in der Tour enthalten!",
            "Beim Einfügen von Datensätzen ist ein Fehler aufgetreten!"}));
    // The inserted object brings the two services assigned to it in the master data, 100 and 200.
    EXPECT_EQ(activities().filter("1/20/"), (QStringList{"1/20/100:0", "1/20/200:0"}));

    // Deleting keeps what was not generated, and the object with it.
    addActivity({40, 1, 10, 400, 0, 0, 1});
    DeleteMonTourObjekt(1, 10, day(4));
    EXPECT_EQ(activities().filter("1/10/"), (QStringList{"1/10/200:0", "1/10/400:0"}));
    EXPECT_FALSE(valueOf("TglObj.DB", "A_TOID", 1, "A_TourID").isNull());
    DeleteMonTourObjekt(1, 20, day(4));
    EXPECT_EQ(activities().filter("1/20/").size(), 2) << "activities put in by hand stay";
}

// Needs no tables: the commands follow from the grid, the date, today and the letter alone.
TEST(MonTourCommands, TheMenuOffersWhatFitsTheCellAndTheDay)
{
    using C = MonTourCommand;
    const QDate today(2030, 3, 10);
    struct Case {
        int grid;
        int day;
        char letter;
        QList<C> commands;
    };
    // Today is the 10th and counts with the past: tours and objects can be completed up to and
    // including it, and edited from the 11th on. In the activity grid the letter decides as well,
    // so R offers nothing today but can be deleted tomorrow.
    const Case cases[] = {
        {0, 10, ' ', {C::AlleTourenErledigt, C::AlleOffenenErledigt}},
        {1, 9, ' ', {C::AlleTourenErledigt, C::AlleOffenenErledigt}},
        {0, 11, ' ', {C::ObjektEinfuegen}},
        {1, 11, ' ', {C::TerminEinfuegen, C::ObjektLoeschen}},
        {2, 10, 'O', {C::TerminErledigt, C::TerminAuslassen}},
        {2, 10, 'A', {C::TerminErledigt, C::TerminOffen}},
        {2, 10, 'E', {C::TerminOffen, C::TerminAuslassen}},
        {2, 10, 'R', {}},
        {2, 11, 'R', {C::TerminLoeschen}},
        {2, 11, 'V', {C::TerminLoeschen}},
        {2, 11, 'E', {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonTourCommandsFor(c.grid, QDate(2030, 3, c.day), today, QLatin1Char(c.letter)), c.commands)
            << c.grid << " " << c.day << " " << c.letter;
}

} // namespace
