/*
 * Checks the rules that tie an appointment in TermObj.DB to the day lists, which consist of a tour
 * row per date (TglTour.DB), its object rows (TglObj.DB) and their activities (TglTaet.DB).
 * Posting an appointment marked for the day list creates the missing rows downwards from the tour
 * and stores the activity's id in the appointment; taking it off the list or deleting it clears
 * them again. The link also works backwards, as deleting the activity detaches the appointment.
 * Tests write through the module's components and read the result from the files with separate
 * tables. The master rows have to exist before an appointment is posted, so SetUp adds them first.
 */
#include "RulesMasterFixture.h"
#include "core/rules/DataModuleRulesDayLists.h"
#include "platform/db/values/Errors.h"

#include <QDate>
#include <QTime>

class RulesDayList : public RulesMasterFixture
{
protected:
    void SetUp() override
    {
        RulesMasterFixture::SetUp();
        // Id 1 and number 5 differ on purpose: the tour's TO_Person holds the number, and a mix-up
        // with the id would find nobody.
        addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 5}, {"P_Match", "Meier"}, {"P_Name1", "Meier, Hans"}});
        // Tour 3 runs today, tour 4 tomorrow.
        addRow("Touren.DB",
            {{"TO_ID", 1}, {"TO_Nr", 3}, {"TO_Wochentag", today.dayOfWeek()}, {"TO_Person", 5},
                {"TO_Beschreibung", "Nord"}, {"TO_ServPatt", "ABC"}});
        // Adding the day before taking the weekday lets Sunday (7) roll over to Monday (1); adding
        // 1 to the weekday would give 8.
        addRow("Touren.DB", {{"TO_ID", 2}, {"TO_Nr", 4}, {"TO_Wochentag", today.addDays(1).dayOfWeek()}});
        addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 12}, {"O_Match", "Haus Sonne"}, {"O_Kunde", 7}});
        addRow("Objekte.DB", {{"O_ID", 2}, {"O_Nr", 13}, {"O_Match", "Haus Mond"}, {"O_Kunde", 8}});
        // Only object 12 is part of tour 3, and its times are the ones the day list's object row
        // has to take over.
        addRow("TourObj.db",
            {{"T_TourID", 1}, {"TO_TourNr", 3}, {"TO_Objekt", 12}, {"TO_VonUhr", QTime(8, 0)},
                {"TO_BisUhr", QTime(9, 30)}});
        termine()->open();
    }
    void TearDown() override
    {
        // Some tests install lambdas that refer to their own local variables, which are gone by
        // now, so the hooks are emptied before the base class takes anything down.
        DayListUi() = DayListUiHooks{};
        RulesMasterFixture::TearDown();
    }

    Table* termine() { return dm().TabTermObj; }

    // A posted appointment for object 12 on the date; on the day list of the tour when it is not 0.
    int addTermin(const QDate& date, int tourNr, const QString& kurztext = QStringLiteral("Fenster putzen"))
    {
        termine()->append();
        // The date goes in before the tour, because the tour number is checked against the weekday
        // of that date.
        termine()->fieldByName("T_Date")->setAsDate(date);
        termine()->fieldByName("T_Objekt")->setAsInteger(12);
        termine()->fieldByName("T_TourNr")->setAsInteger(tourNr);
        termine()->fieldByName("T_Taglist")->setAsBoolean(tourNr != 0);
        termine()->fieldByName("T_Kurztext")->setAsString(kurztext);
        termine()->post();
        return termine()->fieldByName("T_ID")->asInteger();
    }

    // Opens its own table on the file, so it sees what was really stored and not the edit buffer
    // of a module component. Without a matching row the result is a null value.
    static QVariant stored(const QString& table, const QString& key, const QVariant& id, const QString& field)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(key, id) ? t.fieldByName(field)->value() : QVariant();
    }

    static int rows(const QString& table)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.recordCount();
    }

    // Taken once for each test, so all its dates count from the same day even if the run passes
    // midnight.
    const QDate today = QDate::currentDate();
};

TEST_F(RulesDayList, AnAppointmentOnATourPutsItselfOnThatDaysList)
{
    const int id = addTermin(today, 3);
    // The long text was never set: the rule fills it from the short text while it is empty.
    EXPECT_EQ(termine()->fieldByName("T_Text")->asString(), "Fenster putzen");

    ASSERT_EQ(rows("TglTour.DB"), 1);
    // This is the key of the day's own row, not tour number 3; the object and activity rows hang
    // on it.
    const QVariant tourId = column("TglTour.DB", "A_TourID").first();
    EXPECT_EQ(stored("TglTour.DB", "A_TourID", tourId, "A_TourNr"), 3);
    EXPECT_EQ(stored("TglTour.DB", "A_TourID", tourId, "A_Date").toDate(), today);
    EXPECT_EQ(stored("TglTour.DB", "A_TourID", tourId, "A_PersNr"), 5);
    // The name comes from the staff row's P_Match, while the caretaker of an appointment is taken
    // from P_Name1.
    EXPECT_EQ(stored("TglTour.DB", "A_TourID", tourId, "A_PersName"), "Meier");
    EXPECT_EQ(stored("TglTour.DB", "A_TourID", tourId, "A_Bezeichnung"), "Nord");
    EXPECT_EQ(stored("TglTour.DB", "A_TourID", tourId, "A_Pattern"), "ABC");

    ASSERT_EQ(rows("TglObj.DB"), 1);
    EXPECT_EQ(column("TglObj.DB", "A_ObjektNr"), QVariantList({12}));
    EXPECT_EQ(column("TglObj.DB", "A_ObjektBez"), QVariantList({"Haus Sonne"}));
    EXPECT_EQ(column("TglObj.DB", "A_Kunde"), QVariantList({7}));
    EXPECT_EQ(column("TglObj.DB", "A_VonUhr"), QVariantList({QTime(8, 0)}));
    EXPECT_EQ(column("TglObj.DB", "A_BisUhr"), QVariantList({QTime(9, 30)}));

    ASSERT_EQ(rows("TglTaet.DB"), 1);
    const QVariant activity = column("TglTaet.DB", "A_TOTID").first();
    // The link is kept on both sides: T_TglID holds the activity's id and A_TermID the
    // appointment's. Deleting from either end relies on it.
    EXPECT_EQ(stored("TermObj.DB", "T_ID", id, "T_TglID"), activity);
    EXPECT_EQ(column("TglTaet.DB", "A_TourID"), QVariantList({tourId}));
    EXPECT_EQ(column("TglTaet.DB", "A_Source"), QVariantList({3}));
    EXPECT_EQ(column("TglTaet.DB", "A_ZusatzText"), QVariantList({"Terminauftrag"}));
    EXPECT_EQ(column("TglTaet.DB", "A_ServiceID"), QVariantList({"*"}));
    EXPECT_EQ(column("TglTaet.DB", "A_TermID"), QVariantList({id}));
    EXPECT_EQ(column("TglTaet.DB", "A_TourText"), QVariantList({"Fenster putzen"}));

    // Posting again only refreshes the texts.
    termine()->edit();
    termine()->fieldByName("T_Text")->setAsString("Alle Fenster");
    termine()->fieldByName("T_ObjName")->setAsString("Sonne, Eingang B");
    termine()->post();
    EXPECT_EQ(rows("TglTour.DB"), 1);
    EXPECT_EQ(rows("TglObj.DB"), 1);
    // The same id as before shows that the activity was updated in place, not deleted and created
    // again.
    EXPECT_EQ(column("TglTaet.DB", "A_TOTID"), QVariantList({activity}));
    EXPECT_EQ(column("TglTaet.DB", "A_KontrollText"), QVariantList({"Alle Fenster"}));
    // A name given in the appointment replaces the object's own "Haus Sonne" in the day list.
    EXPECT_EQ(column("TglObj.DB", "A_ObjektBez"), QVariantList({"Sonne, Eingang B"}));
}

TEST_F(RulesDayList, MovingTheAppointmentMovesItsActivityAndLeavesTheOldObjectRow)
{
    addTermin(today, 3);
    const QVariant activity = column("TglTaet.DB", "A_TOTID").first();
    termine()->edit();
    // A week later: the tour runs only on its weekday.
    termine()->fieldByName("T_Date")->setAsDate(today.addDays(7));
    termine()->post();
    // The tour row of the old day stays beside the new one; only the activity changes its place.
    ASSERT_EQ(rows("TglTour.DB"), 2);
    // Despite its name this is the row for the date seven days ahead, the one that was added
    // second.
    const QVariant tomorrowTour = column("TglTour.DB", "A_TourID").last();
    EXPECT_EQ(stored("TglTour.DB", "A_TourID", tomorrowTour, "A_Date").toDate(), today.addDays(7));
    EXPECT_EQ(column("TglTaet.DB", "A_TOTID"), QVariantList({activity}));
    EXPECT_EQ(column("TglTaet.DB", "A_TourID"), QVariantList({tomorrowTour}));
    // One object row for each day: the old one is kept although its activity has left.
    EXPECT_EQ(rows("TglObj.DB"), 2);
}

TEST_F(RulesDayList, LeavingTheDayListRemovesTheActivityAndItsEmptyRows)
{
    const int id = addTermin(today, 3);
    termine()->edit();
    termine()->fieldByName("T_Taglist")->setAsBoolean(false);
    termine()->post();
    // Clearing runs upwards: with the only activity gone the object row is empty, and without
    // objects so is the tour row. Moving an appointment to another date, in contrast, keeps them.
    EXPECT_EQ(rows("TglTaet.DB"), 0);
    EXPECT_EQ(rows("TglObj.DB"), 0);
    EXPECT_EQ(rows("TglTour.DB"), 0);
    EXPECT_EQ(stored("TermObj.DB", "T_ID", id, "T_TglID"), 0);
}

TEST_F(RulesDayList, APastAppointmentLeavesTheDayListsAlone)
{
    // Tour 5 runs on yesterday's weekday, so the weekday check lets it pass and the past date
    // alone keeps the day lists empty.
    addRow("Touren.DB", {{"TO_ID", 3}, {"TO_Nr", 5}, {"TO_Wochentag", today.addDays(-1).dayOfWeek()}});
    // Posted without a tour first; the day list mark comes with a later edit, so the rule is tried
    // on a change and not just on a new record.
    addTermin(today.addDays(-1), 0);
    termine()->edit();
    termine()->fieldByName("T_Taglist")->setAsBoolean(true);
    termine()->fieldByName("T_TourNr")->setAsInteger(5);
    termine()->post();
    EXPECT_EQ(rows("TglTour.DB"), 0);
    EXPECT_EQ(rows("TglTaet.DB"), 0);
}

TEST_F(RulesDayList, DeletingTheActivityInTheDayListDetachesTheAppointment)
{
    const int id = addTermin(today, 3);
    // The two rows differ only in id and object, 12 against 13. Deleting the activity of object 12
    // must take the first and spare the second.
    addRow("Tglfunc.db",
        {{"FL_ID", 1}, {"FL_Date", today}, {"FL_TourNr", 3}, {"FL_ObjNr", 12}, {"FL_TaetigNr", 0}});
    addRow("Tglfunc.db",
        {{"FL_ID", 2}, {"FL_Date", today}, {"FL_TourNr", 3}, {"FL_ObjNr", 13}, {"FL_TaetigNr", 0}});
    int enabled = 0;
    DayListUi().EnableTaglistGrids = [&] { ++enabled; };
    // Opening the tour table also brings up the activity table below it, positioned on this tour's
    // single activity; the test never opens that one itself.
    dm().TabTglTour->open();
    EXPECT_GE(enabled, 1);
    ASSERT_TRUE(dm().TabTglTaetig->isActive());
    ASSERT_EQ(dm().TabTglTaetig->recordCount(), 1);
    dm().TabTglTaetig->deleteRecord();

    EXPECT_EQ(rows("TglTaet.DB"), 0);
    EXPECT_EQ(stored("TermObj.DB", "T_ID", id, "T_TglID"), 0);
    // The appointment itself survives with its date; link, tour and day list mark are cleared
    // together, so a later post does not put it back on the list.
    EXPECT_EQ(stored("TermObj.DB", "T_ID", id, "T_TourNr"), 0);
    EXPECT_EQ(stored("TermObj.DB", "T_ID", id, "T_Taglist"), false);
    EXPECT_EQ(stored("TermObj.DB", "T_ID", id, "T_Date").toDate(), today);
    EXPECT_EQ(column("Tglfunc.db", "FL_ID"), QVariantList({2}));
}

TEST_F(RulesDayList, DayListRowsWithActivitiesNotGeneratedStay)
{
    // Placed straight into the files to mix the sources: object 12 has one generated activity
    // (A_Source 0) and one that is not (1), object 13 only a generated one.
    addRow("TglTour.DB", {{"A_TourID", 1}, {"A_Date", today}, {"A_TourNr", 3}});
    addRow("TglObj.DB", {{"A_TOID", 1}, {"A_TourID", 1}, {"A_ObjektNr", 12}});
    addRow("TglObj.DB", {{"A_TOID", 2}, {"A_TourID", 1}, {"A_ObjektNr", 13}});
    addRow(
        "TglTaet.DB", {{"A_TOTID", 1}, {"A_TourID", 1}, {"A_ObjNr", 12}, {"A_TaetigNr", 4}, {"A_Source", 0}});
    addRow(
        "TglTaet.DB", {{"A_TOTID", 2}, {"A_TourID", 1}, {"A_ObjNr", 12}, {"A_TaetigNr", 5}, {"A_Source", 1}});
    addRow(
        "TglTaet.DB", {{"A_TOTID", 3}, {"A_TourID", 1}, {"A_ObjNr", 13}, {"A_TaetigNr", 4}, {"A_Source", 0}});
    dm().TabTglTour->open();
    Table* objects = dm().TabTglObjekt;
    ASSERT_TRUE(objects->locate("A_ObjektNr", 12));

    // EAbort does not mean that nothing happened: activity 1 is already deleted, and only the
    // object row is held back by activity 2.
    EXPECT_THROW(objects->deleteRecord(), EAbort);
    EXPECT_EQ(column("TglTaet.DB", "A_TOTID"), QVariantList({2, 3}));
    EXPECT_EQ(column("TglObj.DB", "A_TOID"), QVariantList({1, 2}));

    // The tour row: object 13 goes with its generated activity, object 12 stays and so does the tour.
    EXPECT_THROW(dm().TabTglTour->deleteRecord(), EAbort);
    EXPECT_EQ(column("TglTaet.DB", "A_TOTID"), QVariantList({2}));
    EXPECT_EQ(column("TglObj.DB", "A_TOID"), QVariantList({1}));
    EXPECT_EQ(rows("TglTour.DB"), 1);

    // Removes the last activity that holds the tour, directly in the file, which is why the
    // component is refreshed before the next attempt.
    DeleteRecordsWhere(MandantDataPath, "TglTaet.DB", "A_TOTID", 2);
    dm().TabTglTour->refresh();
    dm().TabTglTour->deleteRecord();
    EXPECT_EQ(rows("TglTour.DB"), 0);
    EXPECT_EQ(rows("TglObj.DB"), 0);
}

TEST_F(RulesDayList, ATourIsTakenOnlyOnItsWeekdayAndAnObjectOnlyWhenItExists)
{
    std::vector<int> objects;
    DayListUi().SetTerminObjekt = [&](int nr) { objects.push_back(nr); };
    termine()->append();
    termine()->fieldByName("T_Date")->setAsDate(today);
    Field* tour = termine()->fieldByName("T_TourNr");
    tour->setAsInteger(3);
    // Tour 4 runs tomorrow, so it is refused for today and the field falls back to 3.
    EXPECT_THROW(tour->setAsInteger(4), EAbort);
    EXPECT_EQ(tour->asInteger(), 3);
    EXPECT_EQ(boxes->last().text, "Die Tour wird zum angegebenen Datum nicht ausgeführt!");
    // Zero means no tour and passes without a message; the count of two boxes at the end includes
    // none for it.
    tour->setAsInteger(0);

    Field* objekt = termine()->fieldByName("T_Objekt");
    objekt->setAsInteger(13);
    EXPECT_THROW(objekt->setAsInteger(99), EAbort);
    EXPECT_EQ(objekt->asInteger(), 13);
    EXPECT_EQ(boxes->last().text, "Sie müssen eine gültige Objektnummer eingeben!");
    // The hook is told about 13 only; the refused 99 must not reach the editor.
    EXPECT_EQ(objects, std::vector<int>({13}));
    EXPECT_EQ(boxes->count(), 2);
}

TEST_F(RulesDayList, AChangedAlarmFiresAgainAndTheCaretakerFollowsTheStaffNumber)
{
    addRow("TermObj.DB",
        {{"T_ID", 1}, {"T_Date", today}, {"T_Alarm", true}, {"T_AlarmDone", true}, {"T_Text", "Langtext"}});
    moveTo(termine(), "T_ID", 1);
    struct Case {
        const char* field;
        QVariant value;
    };
    // T_Alarm is already true in the stored row, so setting the same value again is enough to make
    // the alarm pending.
    const Case cases[] = {{"T_AlarmTime", QTime(9, 0)}, {"T_AlarmDate", today}, {"T_Alarm", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        termine()->edit();
        // Set to true again in each round, so that the false found afterwards can only come from
        // the field under test.
        termine()->fieldByName("T_AlarmDone")->setAsBoolean(true);
        termine()->fieldByName(c.field)->setValue(c.value);
        EXPECT_FALSE(termine()->fieldByName("T_AlarmDone")->asBoolean());
        termine()->cancel();
    }
    dm().TabPersonal->refresh();
    termine()->edit();
    termine()->fieldByName("T_PersNo")->setAsInteger(5);
    EXPECT_EQ(termine()->fieldByName("T_Betreuer")->asString(), "Meier, Hans");
    termine()->fieldByName("T_Kurztext")->setAsString("kurz");
    // The short text fills the long text only when that is empty; "Langtext" must not be
    // overwritten.
    EXPECT_EQ(termine()->fieldByName("T_Text")->asString(), "Langtext");
}

TEST_F(RulesDayList, DeletingAnAppointmentAsksAndTakesItsDayListEntriesAlong)
{
    const int id = addTermin(today, 3);
    // One answer for one question. Refusing raises EAbort before the day list is touched, so the
    // activity is still there.
    boxes->enqueue(MessageAnswer::No);
    EXPECT_THROW(termine()->deleteRecord(), EAbort);
    EXPECT_EQ(boxes->last().text, "Möchten Sie den Datensatz löschen?");
    EXPECT_EQ(rows("TglTaet.DB"), 1);

    boxes->enqueue(MessageAnswer::Yes);
    moveTo(termine(), "T_ID", id);
    termine()->deleteRecord();
    EXPECT_TRUE(column("TermObj.DB", "T_ID").isEmpty());
    EXPECT_EQ(rows("TglTaet.DB"), 0);
    EXPECT_EQ(rows("TglObj.DB"), 0);
    EXPECT_EQ(rows("TglTour.DB"), 0);
}

TEST_F(RulesDayList, NewAppointmentsNeedTheCreateRightAndTakeTheEditorsDefaults)
{
    bool underFlag = false;
    // Runs while NewRecordFlag is up, which lets the defaults be written without the checks for
    // typed input: object 0 brings no message here.
    DayListUi().InitNewTermin = [&] {
        underFlag = dm().NewRecordFlag;
        termine()->fieldByName("T_ID")->setAsInteger(40);
        termine()->fieldByName("T_Objekt")->setAsInteger(0); // no object remembered yet
    };
    termine()->append();
    EXPECT_TRUE(underFlag);
    // The id set by the hook stands and is not replaced by the next free one.
    EXPECT_EQ(termine()->fieldByName("T_ID")->asInteger(), 40);
    EXPECT_EQ(boxes->count(), 0);
    termine()->cancel();

    DayListUi().InitNewTermin.reset();
    termine()->append();
    // Without the hook the rule numbers the record itself; the cancelled 40 was never stored, so
    // the empty table starts at 1.
    EXPECT_EQ(termine()->fieldByName("T_ID")->asInteger(), 1);
    termine()->cancel();

    // The entry at index 20 decides whether a user may create appointments; at 0 the append is
    // stopped with one message.
    CurrentUser.rights[20] = 0;
    EXPECT_THROW(termine()->append(), EAbort);
    EXPECT_EQ(boxes->count(), 1);
}

TEST_F(RulesDayList, AnAppointmentWhoseDayListCannotBeWrittenLeavesNoHalfMadeRows)
{
    OtherSession other;
    // Another session holds the activity table, so the post cannot complete the day list and has
    // to leave tour, object and appointment unstored as well.
    other.locks.lockTable(MandantDataPath, QStringLiteral("TglTaet"), false);
    EXPECT_THROW(addTermin(today, 3), EDatabaseError);
    EXPECT_EQ(termine()->state(), dsInsert);
    EXPECT_EQ(rows("TglTour.DB"), 0);
    EXPECT_EQ(rows("TglObj.DB"), 0);
    EXPECT_TRUE(column("TermObj.DB", "T_ID").isEmpty());

    other.locks.unlockTable(MandantDataPath, QStringLiteral("TglTaet"), false);
    // The record is still in insert state with its values, so posting again after the lock is gone
    // is enough. One row in each table shows that the first attempt left nothing behind.
    termine()->post();
    EXPECT_EQ(rows("TglTaet.DB"), 1);
    EXPECT_EQ(rows("TglTour.DB"), 1);
}
