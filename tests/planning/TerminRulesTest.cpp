/*
 * Checks the rules that tie an appointment to a tour's day list, by setting fields of the
 * appointment table and posting, without a window. Each test stores appointments through
 * addTermin(), changes or deletes them, then reads the stored tables back. T_TglID leads from the
 * appointment to its activity, A_TermID leads back, and the activity's A_TourID names the day.
 * Both directions have to stay in step when an appointment is moved, finished or deleted.
 */
#include "planning/appointments/TerminRules.h"

#include "TourFixture.h"
#include "planning/daylist/TaglistRules.h"

#include <QTime>

class TerminRules : public TourFixture
{
protected:
    void SetUp() override
    {
        TourFixture::SetUp();
        addObjekt(12, QStringLiteral("Haus Sonne"), 7);
        addObjekt(13, QStringLiteral("Haus Mond"), 8);
        // Tour 3 runs on the weekday a week from today.
        addRow("Touren.DB", {{"TO_ID", 1}, {"TO_Nr", 3}, {"TO_Wochentag", inAWeek.dayOfWeek()}});
        // Opened after the master rows are in place; addTermin() appends to this open table.
        termine()->open();
    }

    Table* termine() { return dm().TabTermObj; }

    // A posted appointment for object 12; on tour 3's day list when onTour.
    int addTermin(const QDate& date, bool onTour, bool done = false)
    {
        // The date goes in before the tour, because a date change is checked against a tour that
        // is already set. The id is read after post(), from the row just stored.
        termine()->append();
        termine()->fieldByName("T_Date")->setAsDate(date);
        termine()->fieldByName("T_Objekt")->setAsInteger(12);
        if (onTour) {
            termine()->fieldByName("T_TourNr")->setAsInteger(3);
            termine()->fieldByName("T_Taglist")->setAsBoolean(true);
        }
        termine()->fieldByName("T_Kurztext")->setAsString(QStringLiteral("Fenster putzen"));
        termine()->fieldByName("T_Erledigt")->setAsBoolean(done);
        termine()->post();
        return termine()->fieldByName("T_ID")->asInteger();
    }

    // Seven days on has the same weekday as today, so tour 3 always runs on this date.
    const QDate inAWeek = QDate::currentDate().addDays(7);
};

TEST_F(TerminRules, ADateOnAnotherWeekdayIsRefusedWhileATourIsSet)
{
    const int id = addTermin(inAWeek, true);
    // Remembers the day list of the first date, to show later that the activity hangs on another
    // one.
    const QVariant tourDay = column("TglTour.DB", "A_TourID").value(0);
    termine()->edit();
    // One day later is never the tour's weekday, so the assignment itself aborts, before any post.
    EXPECT_EQ(Refusal([&] { termine()->fieldByName("T_Date")->setAsDate(inAWeek.addDays(1)); }),
        QStringLiteral("EAbort"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Die Tour wird zum angegebenen Datum nicht ausgeführt!"));
    EXPECT_EQ(termine()->fieldByName("T_Date")->asDate(), inAWeek) << "the old date is kept";

    // A week later is the same weekday: the activity moves to that day's list.
    termine()->fieldByName("T_Date")->setAsDate(inAWeek.addDays(7));
    termine()->post();
    const QVariant activity = valueOf("TermObj.DB", "T_ID", id, "T_TglID");
    const QVariant newDay = valueOf("TglTaet.DB", "A_TOTID", activity, "A_TourID");
    EXPECT_NE(newDay, tourDay);
    EXPECT_EQ(valueOf("TglTour.DB", "A_TourID", newDay, "A_Date").toDate(), inAWeek.addDays(7));

    // Without a tour any date goes.
    termine()->edit();
    // The tour has to be cleared before the date is set; otherwise this date would be refused as
    // above.
    termine()->fieldByName("T_Taglist")->setAsBoolean(false);
    termine()->fieldByName("T_TourNr")->setAsInteger(0);
    termine()->fieldByName("T_Date")->setAsDate(inAWeek.addDays(1));
    termine()->post();
    EXPECT_EQ(valueOf("TermObj.DB", "T_ID", id, "T_Date").toDate(), inAWeek.addDays(1));
    EXPECT_EQ(rowCount("TglTaet.DB"), 0);
}

TEST_F(TerminRules, DoneAndOpenFollowIntoTheActivity)
{
    const int id = addTermin(inAWeek, true);
    // Read once on purpose: both passes must change the state of this same activity, to 4 for done
    // and back to 0 for open.
    const QVariant activity = valueOf("TermObj.DB", "T_ID", id, "T_TglID");
    for (bool done : {true, false}) {
        SetTerminDone(*termine(), done);
        termine()->post();
        EXPECT_EQ(valueOf("TermObj.DB", "T_ID", id, "T_Erledigt").toBool(), done);
        EXPECT_EQ(valueOf("TglTaet.DB", "A_TOTID", activity, "A_State").toInt(), done ? 4 : 0);
    }
}

TEST_F(TerminRules, DeletingDoneAppointmentsKeepsThePastDayLists)
{
    const int linked = addTermin(inAWeek, true, true);
    addTermin(inAWeek.addDays(-2), false, true);
    const int open = addTermin(inAWeek, false, false);
    const int later = addTermin(inAWeek.addDays(1), false, true);
    const QVariant activity = valueOf("TermObj.DB", "T_ID", linked, "T_TglID");
    ASSERT_EQ(rowCount("TglTaet.DB"), 1);

    // The cutoff day is included: the linked appointment on it and the one from two days ago go,
    // which makes 2. The open one on the same day stays, and so does the done one a day later.
    EXPECT_EQ(DeleteDoneTermine(inAWeek), 2);
    EXPECT_EQ(column("TermObj.DB", "T_ID"), QVariantList({open, later}));
    // The tour day with its object and activity stays; the activity no longer names the appointment.
    EXPECT_EQ(rowCount("TglTour.DB"), 1);
    EXPECT_EQ(rowCount("TglObj.DB"), 1);
    EXPECT_EQ(column("TglTaet.DB", "A_TOTID"), QVariantList({activity}));
    EXPECT_EQ(valueOf("TglTaet.DB", "A_TOTID", activity, "A_TermID").toInt(), 0);

    // A new appointment may be given the deleted one's id; the kept activity never reaches it.
    const int next = addTermin(inAWeek.addDays(3), false, false);
    // Marking the kept activity done would also finish the new appointment if a stale A_TermID
    // still pointed at its id.
    SetTaetigkeitState(activity.toInt(), 4);
    EXPECT_EQ(valueOf("TglTaet.DB", "A_TOTID", activity, "A_State").toInt(), 4);
    EXPECT_FALSE(valueOf("TermObj.DB", "T_ID", next, "T_Erledigt").toBool());
}
