/*
 * Exercises the rules that hang on the article and staff tables of the data module: defaults for
 * new records, number checks, derived prices, and what happens on scrolling, posting and deleting.
 * The tests seed rows, then work on the module's own tables as a form would, so that the rules run
 * as a side effect of append, edit, post and deleteRecord. A rule refuses by throwing, EAbort
 * after a message box or EDatabaseError with a text. Results are read from the field while a
 * record is open, and through separate reads of the table once it is stored.
 */
#include "RulesMasterFixture.h"
#include "core/rules/DataModuleRulesArtikel.h"
#include "core/rules/RulesKunden.h"
#include "platform/db/values/Errors.h"

#include <QDate>

class RulesArtikel : public RulesMasterFixture
{
protected:
    // One test installs a hook that captures a local counter by reference, so the hooks are
    // emptied before the next test.
    void TearDown() override
    {
        ArtikelPersonalUi() = ArtikelPersonalUiHooks{};
        RulesMasterFixture::TearDown();
    }

    Table* artikel() { return dm().TabArtikel; }
    Table* personal() { return dm().TabPersonal; }

    // Changes the first company record, which has to exist already; the keys of the map are field
    // names.
    void setFirma(const QVariantMap& values)
    {
        Table* f = dm().TabFirmen;
        f->first();
        f->edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            f->fieldByName(it.key())->setValue(it.value());
        f->post();
    }

    static void addArtikel(int id, int objId, const QString& artNo)
    {
        // The year 2000 is deliberately out of date, so that an update to the current year can be
        // seen.
        addRow("Artikel.DB", {{"A_ID", id}, {"A_ObjID", objId}, {"A_ArtNo", artNo}, {"A_AktJahr", 2000}});
    }

    // Types the number into the current article; the error text, "" when accepted.
    QString typeArtNo(const QString& artNo)
    {
        artikel()->edit();
        try {
            artikel()->fieldByName("A_ArtNo")->setAsString(artNo);
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return {};
    }

    // Opens a table of its own, so it sees posted values and not an edit still open in the module.
    // A missing row gives -1.
    static double stored(const QString& table, const QString& key, int id, const QString& field)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(key, id) ? t.fieldByName(field)->asFloat() : -1;
    }
};

// The proposal looks beyond the list shown: 000001 is taken in list 0 and 000003 in list 17, so
// 000002 is the first free number from F_MinNrArtikel on. The list in view decides A_ObjID, and
// the markup comes from the company record.
TEST_F(RulesArtikel, ANewArticleJoinsTheListShownWithTheLowestFreeNumberAndItsDefaults)
{
    setFirma({{"F_Aufschlag1", 35.0}, {"F_MinNrArtikel", 1}});
    addArtikel(1, 0, "000001");
    addArtikel(2, 17, "000003");
    dm().SetArtikelObjFilter(17);

    artikel()->append();
    const int year = QDate::currentDate().year();
    EXPECT_EQ(artikel()->fieldByName("A_ID")->asInteger(), 3);
    EXPECT_EQ(artikel()->fieldByName("A_ObjID")->asInteger(), 17);
    EXPECT_EQ(artikel()->fieldByName("A_ArtNo")->asString(), "000002");
    EXPECT_TRUE(artikel()->fieldByName("A_Bestandsfuehrung")->asBoolean());
    EXPECT_EQ(artikel()->fieldByName("A_AktJahr")->asInteger(), year);
    EXPECT_EQ(artikel()->fieldByName("A_VorJahr")->asInteger(), year - 1);
    EXPECT_DOUBLE_EQ(artikel()->fieldByName("A_Aufschlag1")->asFloat(), 35.0);
    EXPECT_EQ(artikel()->fieldByName("A_Mwst")->asInteger(), 1);
    EXPECT_EQ(dm().OldArtikelArtNo, "000002");
    EXPECT_FALSE(dm().NewRecordFlag);
    artikel()->post();
    EXPECT_EQ(column("Artikel.DB", "A_ArtNo"), QVariantList({"000001", "000003", "000002"}));
}

// Each refused append shows one box and throws, and the table is back in browse state without a
// half-started record.
TEST_F(RulesArtikel, WithoutTheCreateRightNoArticleOrStaffRecordIsStarted)
{
    CurrentUser.rights[1] = 0;
    CurrentUser.rights[6] = 0;
    EXPECT_THROW(artikel()->append(), EAbort);
    EXPECT_THROW(personal()->append(), EAbort);
    EXPECT_EQ(artikel()->state(), dsBrowse);
    EXPECT_EQ(personal()->state(), dsBrowse);
    EXPECT_EQ(boxes->count(), 2);
}

TEST_F(RulesArtikel, AnArticleNumberIsUniqueInItsListOnly)
{
    const QString taken = QStringLiteral("Die eingegebene Nummmer ist bereits vergeben!");
    addArtikel(1, 0, "000100");
    addArtikel(2, 17, "000200");
    addArtikel(3, 0, "000300");
    struct Case {
        int list;
        int articleId; // 0: a new article
        const char* typed;
        bool refused;
    };
    const Case cases[] = {
        {0, 3, "000200", false}, // held only in another list
        {17, 2, "000100", false},
        {0, 3, "000100", true}, // held by another article of the list
        {0, 1, "000100", true}, // the article's own stored number counts
        {0, 0, "000300", true},
        {17, 0, "000300", false},
        {0, 3, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in list " + std::to_string(c.list));
        // Selects the list that is shown and also the one a typed number is compared with.
        dm().SetArtikelObjFilter(c.list);
        if (c.articleId == 0)
            artikel()->append();
        else
            moveTo(artikel(), "A_ID", c.articleId);
        // For a new article this is the proposed number, which a refused entry must leave in
        // place.
        const QString before = artikel()->fieldByName("A_ArtNo")->asString();
        const QString error = typeArtNo(QString::fromLatin1(c.typed));
        EXPECT_EQ(error, c.refused ? taken : QString());
        EXPECT_EQ(
            artikel()->fieldByName("A_ArtNo")->asString(), c.refused ? before : QString::fromLatin1(c.typed));
        // Dropping the record returns the table to the three seeded rows, so the cases do not
        // depend on each other.
        artikel()->cancel();
    }
}

// The check compares with stored rows and does not leave out the article itself. After the first
// change the row on disk still says 000100, so typing that number again meets the article's own
// entry, and the field stays at 000200.
TEST_F(RulesArtikel, ChangingANumberAndBackBeforeSavingIsRefusedOnTheWayBack)
{
    addArtikel(1, 0, "000100");
    moveTo(artikel(), "A_ID", 1);
    EXPECT_EQ(typeArtNo("000200"), QString());
    EXPECT_EQ(typeArtNo("000100"), "Die eingegebene Nummmer ist bereits vergeben!");
    EXPECT_EQ(artikel()->fieldByName("A_ArtNo")->asString(), "000200");
}

TEST_F(RulesArtikel, OnlyAnExistingCostTypeOrNoneIsTakenForAnArticle)
{
    // Id and number differ, which shows that A_Kostart refers to A_Nr.
    addRow("Kostart.DB", {{"A_ID", 1}, {"A_Nr", 12}, {"A_Text", "Reinigung"}, {"A_RubrikNr", 1}});
    dm().TabKostart->refresh();
    addArtikel(1, 0, "000100");
    moveTo(artikel(), "A_ID", 1);
    artikel()->edit();
    Field* kostart = artikel()->fieldByName("A_Kostart");
    kostart->setAsInteger(12);
    // 0 stands for no cost type and is accepted without a message.
    kostart->setAsInteger(0);
    EXPECT_EQ(boxes->count(), 0);
    // Back to 12 first, so the check after the refusal can tell a kept value from one reset to 0.
    kostart->setAsInteger(12);
    EXPECT_THROW(kostart->setAsInteger(99), EAbort);
    EXPECT_EQ(kostart->asInteger(), 12);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text,
        "Sie müssen eine gültige Kostenart eingeben!\rAuswahl mit Doppelclick oder \"ALT+W\".\r"
        "Abbrechen mit \"ESC\".");
}

// The supplier rows are seeded crosswise: the row with id 1 belongs to article 000200, whose own
// id is 2. Finding supplier 5 therefore proves that the link runs over A_ArtNo and not over the
// ids.
TEST_F(RulesArtikel, ScrollingBringsTheStatisticsYearAndTheSuppliersOfTheArticle)
{
    addArtikel(1, 0, "000100");
    addArtikel(2, 0, "000200");
    addRow("Liefart.db", {{"A_ID", 1}, {"A_LieferantID", 5}, {"A_ArtNo", "000200"}});
    addRow("Liefart.db", {{"A_ID", 2}, {"A_LieferantID", 6}, {"A_ArtNo", "000100"}});
    int shown = 0;
    ArtikelPersonalUi().ShowArtikelRecordPosition = [&] { ++shown; };
    moveTo(artikel(), "A_ID", 2);
    EXPECT_EQ(dm().OldArtikelArtNo, "000200");
    // At least once, because reaching the record may take more than one scroll.
    EXPECT_GE(shown, 1);
    ASSERT_TRUE(dm().TabLiefArt->isActive());
    EXPECT_EQ(dm().TabLiefArt->recordCount(), 1);
    EXPECT_EQ(dm().TabLiefArt->fieldByName("A_LieferantID")->asInteger(), 5);
    // Merely showing the article has stored the current year in place of 2000.
    EXPECT_EQ(stored("Artikel.DB", "A_ID", 2, "A_AktJahr"), QDate::currentDate().year());

    // Browsing a table the user may not change writes nothing.
    dm().SetTableReadOnly(artikel(), true);
    moveTo(artikel(), "A_ID", 1);
    EXPECT_EQ(stored("Artikel.DB", "A_ID", 1, "A_AktJahr"), 2000);
}

// Showing a staff record recalculates its hourly costs from the company's yearly figures and
// stores them. Overhead is 10000 / 1600 = 6.25, extras are (30000 + 20000) / 1600 = 31.25, and
// with a wage of 12 the cost price is 49.5. The second case shows rounding to cents, 10 / 3
// becoming 3.33. With 0 hours there is nothing to divide by, and the stored values stay.
TEST_F(RulesArtikel, AShownStaffRecordFollowsTheCompanysYearlyCosts)
{
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Bruttolohn", 12.0}});
    addRow("Personal.DB", {{"P_ID", 2}, {"P_Nr", 2}, {"P_Bruttolohn", 10.0}});
    struct Case {
        double hours;
        double gemeinkosten;
        double lohn;
        double nebenkosten;
        double expectOverhead; // -1: nothing written
        double expectExtras;
    };
    const Case cases[] = {
        {1600, 10000, 30000, 20000, 6.25, 31.25},
        {3, 10, 5, 5, 3.33, 3.33},
        {0, 10000, 30000, 20000, -1, -1},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        const double before = stored("Personal.DB", "P_ID", id, "P_Einstandspreis");
        setFirma({{"F_StundenproJahr", c.hours}, {"F_Gemeinkosten", c.gemeinkosten}, {"F_Lohnkosten", c.lohn},
            {"F_LNebenkosten", c.nebenkosten}});
        moveTo(personal(), "P_ID", id);
        EXPECT_EQ(personal()->state(), dsBrowse);
        if (c.expectOverhead < 0) {
            EXPECT_EQ(stored("Personal.DB", "P_ID", id, "P_Einstandspreis"), before);
        } else {
            const double brutto = stored("Personal.DB", "P_ID", id, "P_Bruttolohn");
            EXPECT_NEAR(stored("Personal.DB", "P_ID", id, "P_Gemeinkosten"), c.expectOverhead, 1e-9);
            EXPECT_NEAR(stored("Personal.DB", "P_ID", id, "P_LNebenkosten"), c.expectExtras, 1e-9);
            EXPECT_NEAR(stored("Personal.DB", "P_ID", id, "P_Einstandspreis"),
                c.expectOverhead + c.expectExtras + brutto, 1e-9);
        }
        // Switches between 1 and 2, so that each round really moves to another record and the
        // scroll rule runs with the new company figures.
        id = 3 - id;
    }
    // A changed wage is carried into the cost price at once.
    personal()->edit();
    personal()->fieldByName("P_Bruttolohn")->setAsCurrency(20);
    EXPECT_NEAR(personal()->fieldByName("P_Einstandspreis")->asFloat(),
        personal()->fieldByName("P_Gemeinkosten")->asFloat()
            + personal()->fieldByName("P_LNebenkosten")->asFloat() + 20,
        1e-9);
}

// The markup is an amount and not a percentage: 30 - 22.5 = 7.5, and 22.5 + 5 = 27.5. If the cost
// price changes, the markup is kept and the sales price moves, 25 + 5 = 30.
TEST_F(RulesArtikel, SalesPriceAndMarkupFollowEachOther)
{
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Selbstkostenpreis", 22.5}});
    moveTo(personal(), "P_ID", 1);
    personal()->edit();
    personal()->fieldByName("P_LohnVkPreis")->setAsCurrency(30);
    EXPECT_NEAR(personal()->fieldByName("P_Gewinnaufschlag")->asFloat(), 7.5, 1e-9);
    personal()->fieldByName("P_Gewinnaufschlag")->setAsCurrency(5);
    EXPECT_NEAR(personal()->fieldByName("P_LohnVkPreis")->asFloat(), 27.5, 1e-9);
    personal()->fieldByName("P_Selbstkostenpreis")->setAsCurrency(25);
    EXPECT_NEAR(personal()->fieldByName("P_LohnVkPreis")->asFloat(), 30, 1e-9);
    EXPECT_NEAR(personal()->fieldByName("P_Gewinnaufschlag")->asFloat(), 5, 1e-9);
}

TEST_F(RulesArtikel, StaffNumbersAreProposedAndAMissingOneIsRefused)
{
    // The search for a free number starts at 10; as that is taken, 11 is proposed.
    setFirma({{"F_MinNrPersonal", 10}});
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 10}});
    personal()->append();
    EXPECT_EQ(personal()->fieldByName("P_ID")->asInteger(), 2);
    EXPECT_EQ(personal()->fieldByName("P_Nr")->asInteger(), 11);
    EXPECT_EQ(dm().OldPersonalNr, 11);
    // 0 counts as a missing number. The post is refused but the insert stays open, so the number
    // can be corrected and the same record posted.
    personal()->fieldByName("P_Nr")->setAsInteger(0);
    EXPECT_THROW(personal()->post(), EAbort);
    EXPECT_EQ(boxes->last().text, NumberTakenText);
    EXPECT_EQ(personal()->state(), dsInsert);
    personal()->fieldByName("P_Nr")->setAsInteger(11);
    personal()->post();
    EXPECT_EQ(column("Personal.DB", "P_Nr"), QVariantList({10, 11}));
}

// Two reasons for a failed post must be kept apart. If the number is taken, the field gets a
// usable number back and the error carries PostErrorText; if another session holds the table, the
// number is not at fault and must survive for the next attempt.
TEST_F(RulesArtikel, AStaffNumberTheEngineRefusesIsReplacedUnlessAnotherUserHoldsTheTable)
{
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 10}});
    addRow("Personal.DB", {{"P_ID", 2}, {"P_Nr", 20}});
    moveTo(personal(), "P_ID", 2);
    personal()->edit();
    personal()->fieldByName("P_Nr")->setAsInteger(10);
    try {
        personal()->post();
        ADD_FAILURE() << "a taken number was stored";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), PostErrorText);
    }
    EXPECT_EQ(personal()->fieldByName("P_Nr")->asInteger(), 20);

    // Gives up the refused edit, so record 2 keeps its stored 20.
    personal()->cancel();
    OtherSession other;
    personal()->append();
    personal()->fieldByName("P_Nr")->setAsInteger(30);
    // Locked after the record is started and filled in, so that the post is the step that meets
    // the lock.
    other.locks.lockTable(MandantDataPath, QStringLiteral("Personal"), false);
    // Starts with a different code, so a post that wrongly succeeds fails the check below.
    DbErrorCode code = DbErrorCode::General;
    try {
        personal()->post();
    } catch (const EDatabaseError& e) {
        code = e.code();
    }
    EXPECT_EQ(code, DbErrorCode::TableLocked);
    EXPECT_EQ(personal()->fieldByName("P_Nr")->asInteger(), 30);
    other.locks.unlockTable(MandantDataPath, QStringLiteral("Personal"), false);
    // Once the lock is gone the same open record goes in with its 30, without being entered again.
    personal()->post();
    EXPECT_EQ(column("Personal.DB", "P_Nr"), QVariantList({10, 20, 30}));
}

// Tours refer to staff by number, TO_Person to P_Nr, while register rows refer by id, OD_PersID to
// P_ID. Deleting therefore has to follow two different keys: number 7 for the tour, id 1 for the
// register rows.
TEST_F(RulesArtikel, DeletingStaffFreesTheirToursAndRemovesTheirRegisterRows)
{
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 7}});
    addRow("Personal.DB", {{"P_ID", 2}, {"P_Nr", 8}});
    addRow("Touren.DB", {{"TO_ID", 1}, {"TO_Nr", 1}, {"TO_Person", 7}});
    addRow("Touren.DB", {{"TO_ID", 2}, {"TO_Nr", 2}, {"TO_Person", 8}});
    addRow("PersDV.DB", {{"OD_ID", 1}, {"OD_PersID", 2}}); // its id equals the deleted staff member's
    addRow("PersDV.DB", {{"OD_ID", 2}, {"OD_PersID", 1}});
    addRow("PersDV.DB", {{"OD_ID", 3}, {"OD_PersID", 1}});
    moveTo(personal(), "P_ID", 1);

    // The answer is queued before the call, because the question is asked inside deleteRecord. No
    // ends it with EAbort and leaves both tables unchanged.
    boxes->enqueue(MessageAnswer::No);
    EXPECT_THROW(personal()->deleteRecord(), EAbort);
    EXPECT_EQ(boxes->last().text, DeleteQuestion);
    EXPECT_EQ(column("Personal.DB", "P_Nr"), QVariantList({7, 8}));
    EXPECT_EQ(column("PersDV.DB", "OD_ID"), QVariantList({1, 2, 3}));

    boxes->enqueue(MessageAnswer::Yes);
    personal()->deleteRecord();
    EXPECT_EQ(column("Personal.DB", "P_Nr"), QVariantList({8}));
    // The tour itself stays and merely loses its person, set to 0; register rows 2 and 3 are
    // removed with their owner.
    EXPECT_EQ(column("Touren.DB", "TO_Person"), QVariantList({0, 8}));
    EXPECT_EQ(column("PersDV.DB", "OD_ID"), QVariantList({1}));

    // Without tours there is no question; the register rows still go.
    addRow("PersDV.DB", {{"OD_ID", 4}, {"OD_PersID", 2}});
    // Takes away the one tour of number 8. The other tour already has person 0, so nothing refers
    // to this staff member any more.
    DeleteRecordsWhere(MandantDataPath, "Touren.DB", "TO_ID", 2);
    moveTo(personal(), "P_ID", 2);
    const int asked = boxes->count();
    personal()->deleteRecord();
    EXPECT_EQ(boxes->count(), asked);
    EXPECT_TRUE(column("Personal.DB", "P_Nr").isEmpty());
    EXPECT_TRUE(column("PersDV.DB", "OD_ID").isEmpty());
}

// The delete is all or nothing across three tables. The user has agreed, but the locked staff
// record cannot go, so the tour must still name person 7 and the register row must still be there.
TEST_F(RulesArtikel, AStaffDeleteRefusedForAnotherUsersLockLeavesToursAndRegisterAsTheyWere)
{
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 7}});
    addRow("Touren.DB", {{"TO_ID", 1}, {"TO_Nr", 1}, {"TO_Person", 7}});
    addRow("PersDV.DB", {{"OD_ID", 1}, {"OD_PersID", 1}});
    moveTo(personal(), "P_ID", 1);
    OtherSession other;
    // Locks just this one record, by its row id, as another user editing it would.
    other.locks.lockRecord(MandantDataPath, QStringLiteral("Personal"), personal()->rowId());
    boxes->enqueue(MessageAnswer::Yes);
    EXPECT_THROW(personal()->deleteRecord(), EDatabaseError);
    EXPECT_EQ(column("Personal.DB", "P_Nr"), QVariantList({7}));
    EXPECT_EQ(column("Touren.DB", "TO_Person"), QVariantList({7}));
    EXPECT_EQ(column("PersDV.DB", "OD_ID"), QVariantList({1}));
}
