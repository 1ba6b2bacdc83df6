/*
 * Checks the rules of the service table Taetig.DB: proposing and checking numbers, carrying a new
 * number or a delete over to the object services, filling texts and checking the cost type. The
 * tests edit through TabTaetig and answer its questions in advance through boxes. Object services
 * refer to a service by its number, not its ID, which is why renumbering and deleting have to
 * reach into ObjTaet.db.
 */
#include "RulesMasterFixture.h"
#include "core/rules/RulesKunden.h"
#include "platform/db/values/Errors.h"

#include <functional>

class RulesTaetig : public RulesMasterFixture
{
protected:
    Table* taetig() { return dm().TabTaetig; }

    // Services 4 (T_ID 1) and 6 (T_ID 2); service 4 is used by two object services, 6 by one.
    void addServices()
    {
        addRow("Taetig.DB", {{"T_ID", 1}, {"T_Nr", 4}});
        addRow("Taetig.DB", {{"T_ID", 2}, {"T_Nr", 6}});
        addRow("ObjTaet.db", {{"TS_ID", 1}, {"TS_Objekt", 12}, {"TS_Taetigkeit", 4}});
        addRow("ObjTaet.db", {{"TS_ID", 2}, {"TS_Objekt", 13}, {"TS_Taetigkeit", 4}});
        addRow("ObjTaet.db", {{"TS_ID", 3}, {"TS_Objekt", 13}, {"TS_Taetigkeit", 6}});
        // Leaves the cursor on service 4, the record that the tests then edit, renumber or delete.
        moveTo(taetig(), "T_Nr", 4);
    }
};

TEST_F(RulesTaetig, NewServiceGetsTheLowestFreeNumberFromTheMinimum)
{
    // The minimum of 20 is itself taken, so the proposal moves on to 21; the ID simply follows the
    // highest one, 8 + 1 = 9.
    addRow("Taetig.DB", {{"T_ID", 8}, {"T_Nr", 20}});
    dm().TabFirmen->first();
    dm().TabFirmen->edit();
    dm().TabFirmen->fieldByName("F_MinNrTaetig")->setAsInteger(20);
    dm().TabFirmen->post();
    taetig()->refresh();
    taetig()->append();
    EXPECT_EQ(taetig()->fieldByName("T_Nr")->asInteger(), 21);
    EXPECT_EQ(taetig()->fieldByName("T_ID")->asInteger(), 9);
    taetig()->cancel();
}

TEST_F(RulesTaetig, NumberCheckRefusesEmptyTakenAndBelowOne)
{
    addServices();
    struct Case {
        int nr;
        QString atChange;
        QString atPost;
    };
    // 0 and the taken 6 are refused at the change and again at the post, so the refused value
    // stays in the field. -3 passes the change and is stopped only by the post.
    const Case cases[] = {
        {0, NumberTakenText, NumberTakenText},
        {6, NumberTakenText, NumberTakenText},
        {-3, QString(), NumberTakenText},
    };
    for (const Case& c : cases) {
        taetig()->edit();
        EXPECT_EQ(Refusal([&] { taetig()->fieldByName("T_Nr")->setAsInteger(c.nr); }), c.atChange) << c.nr;
        EXPECT_EQ(Refusal([&] { taetig()->post(); }), c.atPost) << c.nr;
        taetig()->cancel();
    }
}

TEST_F(RulesTaetig, RenumberAsksAndOnYesRewritesTheObjectServices)
{
    addServices();
    // No has to come first: it leaves number 4 in place, so the second pass can ask about the same
    // change again. After Yes there would be no service 4 left.
    for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        boxes->clear();
        boxes->enqueue(answer);
        // Found by ID, because the number is what the test changes.
        moveTo(taetig(), "T_ID", 1);
        taetig()->edit();
        taetig()->fieldByName("T_Nr")->setAsInteger(5);
        taetig()->post();
        ASSERT_EQ(boxes->count(), 1);
        EXPECT_EQ(boxes->last().text, ChangeQuestion);
    }
    EXPECT_EQ(column("Taetig.DB", "T_Nr"), QVariantList({5, 6}));
    EXPECT_EQ(column("ObjTaet.db", "TS_Taetigkeit"), QVariantList({5, 5, 6}));
    // The remembered number follows the one stored, ready for comparison at the next change.
    EXPECT_EQ(dm().OldTaetigNr, 5);
}

TEST_F(RulesTaetig, DeleteAsksAndOnYesDeletesTheObjectServices)
{
    addServices();
    boxes->enqueue(MessageAnswer::No);
    // No ends the delete with a silent abort, and the object services must still be complete
    // afterwards.
    EXPECT_EQ(Refusal([&] { taetig()->deleteRecord(); }), QStringLiteral("EAbort"));
    EXPECT_EQ(column("ObjTaet.db", "TS_Taetigkeit"), QVariantList({4, 4, 6}));
    boxes->enqueue(MessageAnswer::Yes);
    moveTo(taetig(), "T_Nr", 4);
    taetig()->deleteRecord();
    EXPECT_EQ(column("Taetig.DB", "T_Nr"), QVariantList({6}));
    EXPECT_EQ(column("ObjTaet.db", "TS_Taetigkeit"), QVariantList({6}));
}

TEST_F(RulesTaetig, TheSearchNameFillsOnlyEmptyTourAndReportTexts)
{
    struct Case {
        QVariant tour;
        QVariant kontroll;
        QString expectedTour;
        QString expectedKontroll;
    };
    // An empty QVariant leaves the text unset; only such a text may be filled from the search
    // name.
    const Case cases[] = {
        {QVariant(), QVariant(), "Treppenhaus", "Treppenhaus"},
        {"Eigener Text", QVariant(), "Eigener Text", "Treppenhaus"},
        {QVariant(), "Bericht", "Treppenhaus", "Bericht"},
    };
    for (const Case& c : cases) {
        taetig()->append();
        taetig()->fieldByName("T_TextTour")->setValue(c.tour);
        taetig()->fieldByName("T_TextKontroll")->setValue(c.kontroll);
        // Set last, because this change triggers the filling and has to find the two texts as the
        // case wants them.
        taetig()->fieldByName("T_Match")->setAsString("Treppenhaus");
        EXPECT_EQ(taetig()->fieldByName("T_TextTour")->asString(), c.expectedTour);
        EXPECT_EQ(taetig()->fieldByName("T_TextKontroll")->asString(), c.expectedKontroll);
        taetig()->cancel();
    }
}

TEST_F(RulesTaetig, AnUnknownCostTypeIsRefusedWithABox)
{
    addRow("Kostart.DB", {{"A_ID", 1}, {"A_Nr", 12}, {"A_Text", "Reinigung"}});
    dm().TabKostart->refresh();
    addServices();
    taetig()->edit();
    // 12 exists in Kostart.DB; 0 is accepted although no row has that number, so a service can go
    // without a cost type.
    for (int kostart : {12, 0})
        EXPECT_EQ(Refusal([&] { taetig()->fieldByName("T_KostArt")->setAsInteger(kostart); }), QString());
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_EQ(
        Refusal([&] { taetig()->fieldByName("T_KostArt")->setAsInteger(13); }), QStringLiteral("EAbort"));
    // The box carries the message and the exception is a silent abort, so the user is told once.
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kostenart: Sie müssen eine gültige Nummer eingeben"));
    taetig()->cancel();
}
