/*
 * Drives the data module's rules for cost types, cost rows, bought-in services and the
 * working-time cost setting by writing through the module's table components and checking what
 * they fill in, refuse or ask. Most tests first place rows in the database files, then move the
 * component to one of them or append, and a refusal comes back as an exception. The fixture puts a
 * recorder into the shared cost UI hooks, so a test can also see which input field a rule selects.
 */
#include "RulesMasterFixture.h"
#include "core/documents/DsTools.h"
#include "core/rules/DataModuleRulesCosts.h"
#include "core/rules/RulesKunden.h"
#include "platform/db/values/Errors.h"

class RulesCost : public RulesMasterFixture
{
protected:
    void SetUp() override
    {
        RulesMasterFixture::SetUp();
        // The hook object is shared and outlives the test while the lambda holds this, so TearDown
        // has to replace it.
        CostUi().SelectKostartField = [this](const QString& name) { selected << name; };
    }
    void TearDown() override
    {
        CostUi() = CostUiHooks{};
        // A global that the company record test leaves at false; without the reset that value
        // would carry over into later tests.
        KostenAusZeiterf = true;
        RulesMasterFixture::TearDown();
    }

    Table* kostart() { return dm().TabKostart; }

    // The defaults, rubric 1 and VAT code 1, lie inside the accepted ranges, so a row breaks a
    // rule only where a test wants it to.
    void addKostart(int id, int nr, int rubrik = 1)
    {
        addRow("Kostart.DB",
            {{"A_ID", id}, {"A_Nr", nr}, {"A_RubrikNr", rubrik}, {"A_MwstKz", 1},
                {"A_Text", QStringLiteral("Kostenart %1").arg(nr)}});
    }

    // Writes the value into the field of the current cost type; the error text, "" when taken.
    QString enter(const char* field, const QVariant& value)
    {
        // Only a database error is turned into text; an exception of another kind leaves the
        // helper and fails the test.
        try {
            kostart()->fieldByName(field)->setValue(value);
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return {};
    }

    QStringList selected;
};

namespace
{
const QString kRubrikText = QStringLiteral(
    "Sie müssen eine Rubriknummer zwischen 1 und 4 eingeben!\r(Auswahl mit ALT+W oder Doppelclick)");
const QString kMwstText = QStringLiteral(
    "Sie müssen ein Steuerkennzeichen im Bereich 0 bis 2 eingeben!\r(Auswahl mit ALT+W oder Doppelclick)");
} // namespace

TEST_F(RulesCost, ANewCostTypeGetsTheLowestFreeNumberAtOrAboveTheCompanyMinimum)
{
    Table* firma = dm().TabFirmen;
    // With 5 as the minimum and 2, 5, 6 and 8 in use, 5 and 6 are skipped and 7 is the first gap;
    // 2 lies below the minimum and plays no part.
    firma->edit();
    firma->fieldByName("F_MinNrKostart")->setAsInteger(5);
    firma->post();
    addKostart(1, 2);
    addKostart(2, 5);
    addKostart(3, 6);
    addKostart(4, 8);
    kostart()->append();
    // The id is counted apart from the number: ids 1 to 4 exist, so 5 follows.
    EXPECT_EQ(kostart()->fieldByName("A_ID")->asInteger(), 5);
    EXPECT_EQ(kostart()->fieldByName("A_Nr")->asInteger(), 7);
    EXPECT_EQ(kostart()->fieldByName("A_RubrikNr")->asInteger(), 0);
    EXPECT_EQ(kostart()->fieldByName("A_MwstKz")->asInteger(), 1);
    EXPECT_FALSE(kostart()->fieldByName("A_Personal")->asBoolean());
    EXPECT_FALSE(kostart()->fieldByName("A_Marked")->asBoolean());
    EXPECT_EQ(selected, QStringList({"TabKostartA_Nr"}));
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(RulesCost, ACostTypeNumberMustBeSetAndFree)
{
    addKostart(1, 12);
    addKostart(2, 20);
    moveTo(kostart(), "A_Nr", 12);
    kostart()->edit();
    struct Case {
        int nr;
        bool refused;
    };
    // The cases build on each other in one open edit: 20 belongs to the other row, 12 is the
    // record's own number and so counts as free, and -1 passes because only 0 is treated as not
    // set.
    const Case cases[] = {{0, true}, {20, true}, {12, false}, {15, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nr);
        // Read anew in each round, since an accepted number becomes the value that the next
        // refusal must leave in place.
        const int before = kostart()->fieldByName("A_Nr")->asInteger();
        selected.clear();
        EXPECT_EQ(enter("A_Nr", c.nr), c.refused ? NumberTakenText : QString());
        EXPECT_EQ(kostart()->fieldByName("A_Nr")->asInteger(), c.refused ? before : c.nr);
        EXPECT_EQ(selected, c.refused ? QStringList({"TabKostartA_Nr"}) : QStringList());
    }
}

TEST_F(RulesCost, TheVatCodeLiesBetweenZeroAndTwo)
{
    addKostart(1, 12);
    moveTo(kostart(), "A_Nr", 12);
    kostart()->edit();
    // The loop ends with 2 in the field, the value each refusal below has to preserve.
    for (int ok : {0, 1, 2})
        EXPECT_EQ(enter("A_MwstKz", ok), QString()) << ok;
    // The null value is refused like a number out of range; it is not taken as 0, which would be
    // valid.
    for (const QVariant& bad : {QVariant(-1), QVariant(3), QVariant()}) {
        EXPECT_EQ(enter("A_MwstKz", bad), kMwstText) << bad.toString().toStdString();
        EXPECT_EQ(kostart()->fieldByName("A_MwstKz")->asInteger(), 2);
    }
    EXPECT_EQ(selected.last(), "TabKostartA_MwstKz");
}

TEST_F(RulesCost, TheRubricIsCheckedAtEntryAndAgainAtPost)
{
    dm().TabRubrik->open();
    kostart()->append();
    EXPECT_EQ(enter("A_RubrikNr", 5), kRubrikText);
    EXPECT_EQ(selected.last(), "TabKostartA_RubrikNr");
    // The new record's rubric 0 is refused only when the record is saved.
    try {
        kostart()->post();
        ADD_FAILURE() << "a cost type without rubric was stored";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), kRubrikText);
    }
    // The refused post keeps the record in insert state, so the rubric can be corrected and the
    // same record posted again.
    EXPECT_EQ(kostart()->state(), dsInsert);
    EXPECT_EQ(enter("A_RubrikNr", 2), QString());
    EXPECT_EQ(kostart()->fieldByName("A_Rubrikname")->asString(), "Material");
    kostart()->fieldByName("A_Text")->setAsString("Glasreinigung");
    kostart()->post();
    // A single row proves that the refused post stored nothing.
    EXPECT_EQ(column("Kostart.DB", "A_RubrikNr"), QVariantList({2}));
    EXPECT_EQ(GetKostartText(dm(), kostart()->fieldByName("A_Nr")->asInteger(), "?"), "Glasreinigung");
    EXPECT_EQ(GetKostartText(dm(), 999, "?"), "?");

    dm().TabRubrik->close();
    // With the rubric table closed the lookup gives an empty text, even for rubric 2, which had a
    // name above.
    EXPECT_EQ(GetRubrikText(dm(), 2), QString());
}

TEST_F(RulesCost, CostRowsAndSumsGetTheNextId)
{
    for (Table* t : {dm().TabKosten, dm().TabKostH, dm().TabKostD}) {
        SCOPED_TRACE(t->objectName().toStdString());
        // An existing id of 41 makes 42 the expected one, so a rule that always started at 1 would
        // be noticed.
        addRow(t->tableName(), {{"K_ID", 41}});
        ScopedTableOpen open(t);
        t->append();
        EXPECT_EQ(t->fieldByName("K_ID")->asInteger(), 42);
        t->cancel();
    }
}

TEST_F(RulesCost, ANewBoughtInServiceTakesTheDefaultVatOfToday)
{
    ASSERT_TRUE(OpenFremdLeist(dm()));
    Table* t = dm().TabFremdLeist;
    t->append();
    EXPECT_EQ(t->fieldByName("S_ID")->asInteger(), 1);
    EXPECT_EQ(t->fieldByName("S_MwstKz")->asInteger(), 1);
    EXPECT_DOUBLE_EQ(t->fieldByName("S_Mwst")->asFloat(), 19.0);
    EXPECT_DOUBLE_EQ(t->fieldByName("S_Menge")->asFloat(), 1.0);
    EXPECT_EQ(t->fieldByName("S_Origin")->asInteger(), 13);
    EXPECT_EQ(t->fieldByName("S_Gebucht")->asInteger(), 0);
    t->post();
    CloseFremdLeist(dm());
    EXPECT_FALSE(t->isActive());
}

TEST_F(RulesCost, ABoughtInServiceNeverInvoicedIsDeletedOnlyAfterAsking)
{
    const QString question
        = QStringLiteral("Der Satz wurde noch nicht in eine Rechnung übernommen?\rTrotzdem löschen?");
    addRow("FremdLst.db", {{"S_ID", 1}, {"S_Gebucht", 0}});
    addRow("FremdLst.db", {{"S_ID", 2}, {"S_Gebucht", 1}});
    // Without a value in S_Gebucht the row must be treated like one holding 0, so its deletion
    // asks as well.
    addRow("FremdLst.db", {{"S_ID", 3}});
    ASSERT_TRUE(OpenFremdLeist(dm()));
    Table* t = dm().TabFremdLeist;
    boxes->enqueue({MessageAnswer::No});
    moveTo(t, "S_ID", 1);
    // Answering No surfaces as EAbort and keeps row 1, which is deleted further down.
    EXPECT_THROW(t->deleteRecord(), EAbort);
    EXPECT_EQ(boxes->last().text, question);

    moveTo(t, "S_ID", 2);
    t->deleteRecord();
    // Still the one box from before: a row with S_Gebucht 1 goes without a question.
    EXPECT_EQ(boxes->count(), 1);

    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::Yes});
    moveTo(t, "S_ID", 3);
    t->deleteRecord();
    moveTo(t, "S_ID", 1);
    t->deleteRecord();
    EXPECT_EQ(boxes->count(), 3);
    EXPECT_TRUE(column("FremdLst.db", "S_ID").isEmpty());
}

TEST_F(RulesCost, TheWorkingTimeCostSettingFollowsTheCompanyRecord)
{
    Table* firma = dm().TabFirmen;
    firma->edit();
    firma->fieldByName("F_KostenausZeiterfass")->setAsBoolean(false);
    // The global already changes when the field is set, before any post, which is why cancel has
    // to bring the old value back.
    EXPECT_FALSE(KostenAusZeiterf);
    firma->cancel();
    EXPECT_TRUE(KostenAusZeiterf);
    firma->edit();
    firma->fieldByName("F_KostenausZeiterfass")->setAsBoolean(false);
    firma->post();
    EXPECT_FALSE(KostenAusZeiterf);
    EXPECT_FALSE(LoadKostenAusZeiterfFlag());
}
