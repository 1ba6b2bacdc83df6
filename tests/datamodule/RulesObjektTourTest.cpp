/*
 * Exercises the rules that the data module attaches to the tours table and to the objects of a
 * tour: numbering, renumbering, deleting and checking typed numbers. Most tests store two tours
 * with a row in each of four dependent tables, change a tour through the module's own table, then
 * read the stored columns back to see how far the change reached. Questions asked by the rules are
 * answered from the queue in `boxes`, so an answer has to be enqueued before the edit or delete
 * that raises its question.
 */
#include "RulesMasterFixture.h"
#include "core/rules/RulesKunden.h"
#include "core/rules/RulesObjekt.h"
#include "platform/db/values/Errors.h"

#include <functional>

class RulesTour : public RulesMasterFixture
{
protected:
    Table* touren() { return dm().TabTour; }

    // Tours 3 (TO_ID 1) and 9 (TO_ID 2) with objects, staff, fixed appointments and day lists.
    void addToursWithRows()
    {
        addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 12}});
        addRow("Touren.db", {{"TO_ID", 1}, {"TO_Nr", 3}});
        addRow("Touren.db", {{"TO_ID", 2}, {"TO_Nr", 9}});
        // Counts 1, 2 beside the tour numbers 3, 9, so each dependent row gets an ID of its own,
        // equal to the TO_ID of its tour.
        int id = 0;
        for (int tour : {3, 9}) {
            ++id;
            addRow("TourObj.db", {{"T_TourID", id}, {"TO_TourNr", tour}, {"TO_Objekt", 12}});
            addRow("TourPers", {{"TP_ID", id}, {"TP_TourNr", tour}, {"TP_Pnr", 1}});
            addRow("TglFterm.DB", {{"TF_ID", id}, {"TF_TourNr", tour}, {"TF_ObjNr", 12}});
            addRow("TglTour.DB", {{"A_TourID", id}, {"A_TourNr", tour}});
        }
        touren()->open();
        // The tests edit or delete the current record, so the set-up has to end on tour 3.
        moveTo(touren(), "TO_Nr", 3);
    }

    // One list for each dependent table. Comparing all four at once shows a table that a cascade
    // left out.
    static QList<QVariantList> tourNumbers()
    {
        return {column("TourObj.db", "TO_TourNr"), column("TourPers", "TP_TourNr"),
            column("TglFterm.DB", "TF_TourNr"), column("TglTour.DB", "A_TourNr")};
    }
};

TEST_F(RulesTour, NewTourGetsTheNextFreeNumberAndItsDefaults)
{
    addRow("Touren.db", {{"TO_ID", 1}, {"TO_Nr", 5}});
    addRow("Touren.db", {{"TO_ID", 2}, {"TO_Nr", 6}});
    dm().TabFirmen->first();
    dm().TabFirmen->edit();
    // With the lowest number set to 5, and 5 and 6 taken, the new tour must get 7.
    dm().TabFirmen->fieldByName("F_MinNrTour")->setAsInteger(5);
    dm().TabFirmen->post();
    touren()->open();
    touren()->append();
    EXPECT_EQ(touren()->fieldByName("TO_ID")->asInteger(), 3);
    EXPECT_EQ(touren()->fieldByName("TO_Nr")->asInteger(), 7);
    EXPECT_EQ(touren()->fieldByName("TO_ServPatt")->asString(), QStringLiteral("*"));
    // Compared as variants, so that an empty field does not pass for zero.
    for (const char* zero : {"TO_Kind", "TO_Wochentag", "TO_Person"})
        EXPECT_EQ(touren()->fieldByName(zero)->value(), QVariant(0)) << zero;
    // The proposed number is remembered at the append already, before any post.
    EXPECT_EQ(dm().OldTourNr, 7);
    touren()->post();
    EXPECT_EQ(column("Touren.db", "TO_Nr"), QVariantList({5, 6, 7}));
}

TEST_F(RulesTour, RenumberAsksAndOnYesRewritesObjectsStaffFixedAppointmentsAndDayLists)
{
    addToursWithRows();
    // No comes first and has to leave the tour at 3; otherwise the second pass would not find it
    // again.
    for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        boxes->clear();
        boxes->enqueue(answer);
        moveTo(touren(), "TO_Nr", 3);
        touren()->edit();
        // Writing the field is enough to raise the question. No post follows, yet the table is
        // back in browse state after either answer.
        touren()->fieldByName("TO_Nr")->setAsInteger(8);
        ASSERT_EQ(boxes->count(), 1);
        EXPECT_EQ(boxes->last().text, ChangeQuestion);
        EXPECT_EQ(touren()->state(), dsBrowse);
    }
    EXPECT_EQ(column("Touren.db", "TO_Nr"), QVariantList({8, 9}));
    const QVariantList rewritten{8, 9};
    EXPECT_EQ(tourNumbers(), QList<QVariantList>({rewritten, rewritten, rewritten, rewritten}));
}

TEST_F(RulesTour, AnInvalidTourNumberIsReportedAndReplaced)
{
    addToursWithRows();
    touren()->edit();
    // Number 9 belongs to the other stored tour, so the field falls back to 3.
    touren()->fieldByName("TO_Nr")->setAsInteger(9);
    EXPECT_EQ(boxes->last().text, NumberInvalidText);
    EXPECT_EQ(touren()->fieldByName("TO_Nr")->asInteger(), 3);
    touren()->cancel();
}

TEST_F(RulesTour, DeleteAsksAndOnYesRemovesTheToursRowsAndDayListTours)
{
    addToursWithRows();
    boxes->enqueue(MessageAnswer::No);
    // A declined question ends the delete with EAbort, which keeps the tour and its dependent
    // rows.
    EXPECT_EQ(Refusal([&] { touren()->deleteRecord(); }), QStringLiteral("EAbort"));
    const QVariantList both{3, 9};
    EXPECT_EQ(tourNumbers(), QList<QVariantList>({both, both, both, both}));

    boxes->enqueue(MessageAnswer::Yes);
    moveTo(touren(), "TO_Nr", 3);
    touren()->deleteRecord();
    EXPECT_EQ(column("Touren.db", "TO_Nr"), QVariantList({9}));
    const QVariantList left{9};
    EXPECT_EQ(tourNumbers(), QList<QVariantList>({left, left, left, left}));
    EXPECT_FALSE(dm().TabTglTour->isActive()) << "opened for the walk only";
}

TEST_F(RulesTour, ATourObjectNeedsAnExistingObjectAndOffersThePicker)
{
    addToursWithRows();
    Table* tourObj = dm().TabTourObj;
    tourObj->open();
    struct Case {
        int typed;
        std::function<int(int)> picker; // empty: no picker
        QString refusal;
        int stored;
    };
    // The picker receives the typed number and its result takes that number's place: 77 becomes 12
    // and is accepted. A picker that hands 77 back, or none at all, leads to the refusal, and 77
    // stays in the field.
    const Case cases[] = {
        {12, nullptr, QString(), 12},
        {77, [](int) { return 12; }, QString(), 12},
        {77, [](int nr) { return nr; }, TourObjectText, 77},
        {77, nullptr, TourObjectText, 77},
    };
    for (const Case& c : cases) {
        // Set or cleared on each pass, since a picker left from the case before would answer for
        // this one.
        if (c.picker)
            MasterRulesUi().PickTourObjekt = c.picker;
        else
            MasterRulesUi().PickTourObjekt.reset();
        tourObj->append();
        // The new row takes its number from the current tour, 3; IDs 1 and 2 are in use, hence an
        // ID above 2.
        EXPECT_EQ(tourObj->fieldByName("TO_TourNr")->asInteger(), 3);
        EXPECT_GT(tourObj->fieldByName("T_TourID")->asInteger(), 2);
        EXPECT_EQ(Refusal([&] { tourObj->fieldByName("TO_Objekt")->setAsInteger(c.typed); }), c.refusal);
        EXPECT_EQ(tourObj->fieldByName("TO_Objekt")->asInteger(), c.stored);
        tourObj->cancel();
    }
    // A row whose object was never typed gets past the field check, so the post has to refuse it.
    tourObj->append();
    EXPECT_EQ(Refusal([&] { tourObj->post(); }), TourObjectText);
    tourObj->cancel();
}
