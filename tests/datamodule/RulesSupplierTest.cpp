/*
 * Exercises the rules for suppliers, supplier articles and addresses, and the lookup of postcodes.
 * The tests work on the data module's tables as a window would, then read the files through
 * separate table objects to see what was really stored. A second session takes locks to show what
 * happens while another user holds a row or a table. Hooks replace the windows that would draw
 * charts, show positions or filter by phone, and are cleared after each test.
 */
#include "RulesMasterFixture.h"
#include "core/rules/DataModuleRulesSuppliers.h"
#include "core/rules/RulesKunden.h"
#include "platform/db/store/Database.h"
#include "platform/db/values/Errors.h"

#include <QDate>
#include <QDateTime>

class RulesSupplier : public RulesMasterFixture
{
protected:
    void TearDown() override
    {
        // The hooks capture local variables of the tests by reference, so none may survive into
        // the next test.
        SupplierUi() = SupplierUiHooks{};
        RulesMasterFixture::TearDown();
    }

    Table* lieferant() { return dm().TabLieferant; }
    Table* liefArt() { return dm().TabLiefArt; }
    Table* adress() { return dm().TabAdress; }

    // Changes the current company row, which holds the lowest numbers to hand out; the post makes
    // the value count before a new record asks for it.
    void setFirma(const char* field, int value)
    {
        Table* f = dm().TabFirmen;
        f->edit();
        f->fieldByName(field)->setAsInteger(value);
        f->post();
    }

    // Reads through a table object of its own, so it sees the stored row and not an unposted edit.
    // An unknown ID gives an empty QVariant.
    static QVariant stored(const QString& table, const QString& key, int id, const QString& field)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(key, id) ? t.fieldByName(field)->value() : QVariant();
    }

    // The error text of writing the value, "" when it was taken.
    static QString enter(Table* t, const char* field, const QVariant& value)
    {
        try {
            // Only database errors turn into text; an EAbort from a rule passes through to the
            // test.
            t->fieldByName(field)->setValue(value);
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return {};
    }

    static void createPlzTable(const QList<QVariantList>& rows)
    {
        TTableDef def;
        def.name = QStringLiteral("PLZ.DB");
        def.fields = {{"P_ID", ftInteger, 0}, {"PLZ", ftString, 10}, {"ORT", ftString, 40}};
        // The postcode index is not unique, because several towns may share a postcode.
        def.indexes = {{QString(), "P_ID", ixPrimary | ixUnique}, {"I_VwlPlz", "PLZ", ixCaseInsensitive}};
        Session::instance().database(MandantDataPath)->createTable(def);
        for (const QVariantList& r : rows)
            addRow("PLZ.DB", {{"P_ID", r[0]}, {"PLZ", r[1]}, {"ORT", r[2]}});
    }
};

TEST_F(RulesSupplier, ANewSupplierGetsTheLowestFreeNumberAndTheCurrentYear)
{
    setFirma("F_MinNrProjekt", 100);
    // With 100 and 102 taken and 100 as the lowest number, the gap at 101 is filled first. The ID,
    // in contrast, goes on from the highest, so it is 3.
    addRow("Liefrnt.db", {{"K_ID", 1}, {"K_Nr", 100}});
    addRow("Liefrnt.db", {{"K_ID", 2}, {"K_Nr", 102}});
    lieferant()->append();
    EXPECT_EQ(lieferant()->fieldByName("K_ID")->asInteger(), 3);
    EXPECT_EQ(lieferant()->fieldByName("K_Nr")->asInteger(), 101);
    EXPECT_EQ(lieferant()->fieldByName("K_Aktjahr")->asInteger(), QDate::currentDate().year());
    lieferant()->post();
    EXPECT_EQ(dm().OldLieferantNr, 101);
    // The post stamps the row with the user's padded number and name, and with the time of access.
    EXPECT_EQ(stored("Liefrnt.db", "K_ID", 3, "K_LastUser"), "  1 : Erika");
    EXPECT_FALSE(stored("Liefrnt.db", "K_ID", 3, "K_LastAccess").isNull());

    // Without this right the append itself is refused, before a record is begun.
    CurrentUser.rights[9] = 0;
    EXPECT_THROW(lieferant()->append(), EAbort);
}

TEST_F(RulesSupplier, ASupplierNumberMustBeSetAndFree)
{
    addRow("Liefrnt.db", {{"K_ID", 1}, {"K_Nr", 10}});
    addRow("Liefrnt.db", {{"K_ID", 2}, {"K_Nr", 20}});
    moveTo(lieferant(), "K_ID", 1);
    lieferant()->edit();
    struct Case {
        QVariant nr;
        QString error;
    };
    // Zero and empty are no numbers at all, and 20 belongs to the other supplier. 10 is the
    // supplier's own number, so it must not count as taken; 30 is free.
    const Case cases[] = {{0, PostErrorText}, {QVariant(), PostErrorText}, {20, NumberTakenText},
        {10, QString()}, {30, QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nr.toString().toStdString());
        // Read anew on each pass, because a refused value must give way to the one before it,
        // while an accepted one stays.
        const QVariant before = lieferant()->fieldByName("K_Nr")->value();
        EXPECT_EQ(enter(lieferant(), "K_Nr", c.nr), c.error);
        EXPECT_EQ(lieferant()->fieldByName("K_Nr")->value(), c.error.isEmpty() ? c.nr : before);
    }
    lieferant()->post();
    EXPECT_EQ(column("Liefrnt.db", "K_Nr"), QVariantList({30, 20}));
}

TEST_F(RulesSupplier, APostRefusedForAnotherUsersLockKeepsTheTypedNumber)
{
    OtherSession other;
    lieferant()->append();
    lieferant()->fieldByName("K_Nr")->setAsInteger(77);
    other.locks.lockTable(MandantDataPath, QStringLiteral("Liefrnt"), false);
    // Starts with another code, so a post that wrongly goes through fails the check below.
    DbErrorCode code = DbErrorCode::General;
    try {
        lieferant()->post();
    } catch (const EDatabaseError& e) {
        code = e.code();
    }
    EXPECT_EQ(code, DbErrorCode::TableLocked);
    EXPECT_EQ(lieferant()->fieldByName("K_Nr")->asInteger(), 77);
    other.locks.unlockTable(MandantDataPath, QStringLiteral("Liefrnt"), false);
    // The record is still in insert with 77 in it, so the same post succeeds without retyping once
    // the lock is gone.
    lieferant()->post();
    EXPECT_EQ(column("Liefrnt.db", "K_Nr"), QVariantList({77}));
}

TEST_F(RulesSupplier, ScrollingToASupplierBringsItsStatisticsToTheCurrentYear)
{
    const int year = QDate::currentDate().year();
    addRow("Liefrnt.db", {{"K_ID", 1}, {"K_Nr", 10}, {"K_Aktjahr", year - 1}});
    addRow("Liefrnt.db", {{"K_ID", 2}, {"K_Nr", 20}, {"K_Aktjahr", year - 1}});
    int charts = 0;
    SupplierUi().RefreshLieferantUmsatzChart = [&] { ++charts; };
    // Merely moving to the row makes the rule write the current year, and the row is stamped like
    // any other change.
    moveTo(lieferant(), "K_ID", 1);
    EXPECT_EQ(dm().OldLieferantNr, 10);
    // The rule has to finish its own write, or the user would find an open edit after browsing.
    EXPECT_EQ(lieferant()->state(), dsBrowse);
    EXPECT_EQ(stored("Liefrnt.db", "K_ID", 1, "K_Aktjahr"), year);
    EXPECT_EQ(stored("Liefrnt.db", "K_ID", 1, "K_LastUser"), "  1 : Erika");
    // Tests for at least one refresh, as the number of scroll events during a move is not fixed
    // here.
    EXPECT_GE(charts, 1);

    // Browsing writes nothing where the user may not change suppliers or another user holds the row.
    dm().SetTableReadOnly(lieferant(), true);
    moveTo(lieferant(), "K_ID", 2);
    EXPECT_EQ(stored("Liefrnt.db", "K_ID", 2, "K_Aktjahr"), year - 1);
    dm().SetTableReadOnly(lieferant(), false);
    OtherSession other;
    other.locks.lockRecord(MandantDataPath, QStringLiteral("Liefrnt"), rowIdOf("Liefrnt.db", "K_ID", 2));
    // Leaves the row and returns to it, so that the scroll rule runs again, this time against the
    // lock.
    moveTo(lieferant(), "K_ID", 1);
    moveTo(lieferant(), "K_ID", 2);
    EXPECT_EQ(stored("Liefrnt.db", "K_ID", 2, "K_Aktjahr"), year - 1);
    // Both skipped updates stay silent; browsing must not bring up a box.
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(RulesSupplier, ASupplierArticleNamesAnArticleOnceForItsSupplier)
{
    addRow("Artikel.DB", {{"A_ID", 1}, {"A_ObjID", 0}, {"A_ArtNo", "000100"}});
    addRow("Artikel.DB", {{"A_ID", 2}, {"A_ObjID", 0}, {"A_ArtNo", "000200"}});
    addRow("Liefart.db", {{"A_ID", 1}, {"A_LieferantID", 5}, {"A_ArtNo", "000100"}});
    // The filter also decides the owner of a new row: the append below takes supplier 5 from it.
    SetLiefArtFilter(dm(), 5);
    EXPECT_EQ(LiefArtSupplierID(dm()), 5);
    liefArt()->append();
    EXPECT_EQ(liefArt()->fieldByName("A_ID")->asInteger(), 2);
    EXPECT_EQ(liefArt()->fieldByName("A_LieferantID")->asInteger(), 5);

    // An article this supplier already has ends the whole insert, so the table is back in browse
    // state and a new append is needed.
    EXPECT_THROW(liefArt()->fieldByName("A_ArtNo")->setAsString("000100"), EAbort);
    EXPECT_EQ(boxes->last().text, "Die eingegebene Nummmer ist bereits zugeordnet!");
    EXPECT_EQ(liefArt()->state(), dsBrowse);

    liefArt()->append();
    // An unknown article number, in contrast, keeps the record in insert; posting is refused until
    // a valid number is typed.
    EXPECT_THROW(liefArt()->fieldByName("A_ArtNo")->setAsString("000999"), EAbort);
    EXPECT_EQ(boxes->last().text, "Sie müssen eine gültige Artikelnummer eingeben!");
    EXPECT_THROW(liefArt()->post(), EAbort);
    EXPECT_EQ(liefArt()->state(), dsInsert);
    liefArt()->fieldByName("A_ArtNo")->setAsString("000200");
    liefArt()->post();
    EXPECT_EQ(column("Liefart.db", "A_ArtNo"), QVariantList({"000100", "000200"}));
}

TEST_F(RulesSupplier, TheSuppliersOfAnArticleAreShownByItsNumberTakenAsText)
{
    addRow("Liefart.db", {{"A_ID", 1}, {"A_LieferantID", 5}, {"A_ArtNo", "0'1"}});
    addRow("Liefart.db", {{"A_ID", 2}, {"A_LieferantID", 6}, {"A_ArtNo", "000100"}});
    SetLiefArtFilter(dm(), 6);
    // Two numbers are stored, one of them with a quote inside. The third equals no stored number
    // as text and must give 0 rows; read as part of a condition, its quotes would change what the
    // filter selects.
    for (const char* artNo : {"0'1", "000100", "x' OR '1'='1"}) {
        SCOPED_TRACE(artNo);
        // Selects by article across suppliers: 0'1 is found although it belongs to supplier 5
        // while 6 was set before.
        SetLiefArtArtNoFilter(dm(), QString::fromLatin1(artNo));
        ASSERT_TRUE(liefArt()->isActive());
        EXPECT_TRUE(liefArt()->isFiltered());
        const int expected = QByteArray(artNo).startsWith("x") ? 0 : 1;
        EXPECT_EQ(liefArt()->recordCount(), expected);
    }
    EXPECT_EQ(boxes->count(), 0);
    // The supplier chosen earlier is still known after the filter has changed to article numbers.
    EXPECT_EQ(LiefArtSupplierID(dm()), 6);
}

TEST_F(RulesSupplier, AnAddressGetsItsNumberAndStampAndTakesItsContactsAlong)
{
    Table* firma = dm().TabFirmen;
    firma->edit();
    firma->fieldByName("F_MinNrAdress")->setAsInteger(500);
    firma->post();
    QList<std::pair<int, int>> positions;
    // Collects each reported position; the test looks only at the last, record 1 of 1.
    SupplierUi().ShowAdressRecordPosition = [&](int recNo, int count) { positions.append({recNo, count}); };
    adress()->open();
    adress()->append();
    EXPECT_EQ(adress()->fieldByName("A_ID")->asInteger(), 1);
    EXPECT_EQ(adress()->fieldByName("A_Nr")->asInteger(), 500);
    adress()->post();
    EXPECT_EQ(stored("Adress.DB", "A_ID", 1, "A_LastUser"), "  1 : Erika");
    ASSERT_FALSE(positions.isEmpty());
    EXPECT_EQ(positions.last(), std::make_pair(1, 1));

    // Contacts point to the address by its ID, 1, and not by its number, 500.
    addRow("Aansp.DB", {{"AA_ID", 1}, {"AA_RefID", 1}});
    addRow("Aansp.DB", {{"AA_ID", 2}, {"AA_RefID", 1}});
    addRow("Aansp.DB", {{"AA_ID", 3}, {"AA_RefID", 2}});
    boxes->enqueue(MessageAnswer::No);
    EXPECT_THROW(adress()->deleteRecord(), EAbort);
    EXPECT_EQ(boxes->last().text, "Möchten Sie den Datensatz löschen?");
    // Answering No must leave the contacts untouched too.
    EXPECT_EQ(column("Aansp.DB", "AA_ID"), QVariantList({1, 2, 3}));
    boxes->enqueue(MessageAnswer::Yes);
    adress()->deleteRecord();
    EXPECT_TRUE(column("Adress.DB", "A_ID").isEmpty());
    // Only contacts 1 and 2 go with address 1; contact 3 refers to ID 2 and stays.
    EXPECT_EQ(column("Aansp.DB", "AA_ID"), QVariantList({3}));
}

TEST_F(RulesSupplier, AnAddressNumberTheEngineRefusesIsReportedAndTheRecordKept)
{
    addRow("Adress.DB", {{"A_ID", 1}, {"A_Nr", 7}});
    adress()->open();
    adress()->append();
    adress()->fieldByName("A_Nr")->setAsInteger(7);
    // The taken 7 is noticed at the post and not while typing. The rule shows its box, ends with
    // EAbort and leaves the record in insert for another number.
    EXPECT_THROW(adress()->post(), EAbort);
    EXPECT_EQ(boxes->last().text, PostErrorText);
    EXPECT_EQ(adress()->state(), dsInsert);
}

TEST_F(RulesSupplier, ThePhoneFilterOfTheAddressWindowDecidesWhichAddressesShow)
{
    addRow("Adress.DB", {{"A_ID", 1}, {"A_Nr", 1}, {"A_Telefon", "0301234"}});
    addRow("Adress.DB", {{"A_ID", 2}, {"A_Nr", 2}, {"A_Telefon", "0409876"}});
    adress()->open();
    // The filter is switched on before a hook is set; without one, both addresses show.
    adress()->setFiltered(true);
    EXPECT_EQ(adress()->recordCount(), 2);
    SupplierUi().MatchAdressPhoneFilter
        = [](Table& t) { return t.fieldByName("A_Telefon")->asString().contains(QStringLiteral("030")); };
    // The refresh makes the rows pass through the new hook, which keeps only the number containing
    // 030.
    adress()->refresh();
    EXPECT_EQ(adress()->recordCount(), 1);
}

TEST_F(RulesSupplier, PostcodesAreFoundByPostcodeAndTown)
{
    // Before the postcode table exists, the lookups answer 0 or an empty text and do not fail.
    EXPECT_EQ(FindPlzId("10115|Berlin"), 0);
    EXPECT_EQ(GetPlzById(1), QString());
    createPlzTable({{1, "10115", "Berlin"}, {2, "20095", "Hamburg"}, {3, "10115", "Berlin-Mitte"}});
    EXPECT_EQ(GetPlzById(2), "20095");
    EXPECT_EQ(GetOrtById(3), "Berlin-Mitte");
    EXPECT_EQ(GetOrtById(9), QString());
    // A row matching postcode and town wins, so Berlin-Mitte gives 3 and not 1. If the town does
    // not fit, the first row with the postcode is taken: 10115 with Potsdam gives 1. If the
    // postcode is unknown, the town decides: 99999 with Hamburg gives 2. Text without a bar can be
    // a town alone, and 0 means nothing was found.
    const std::pair<const char*, int> cases[] = {{"10115|Berlin-Mitte", 3}, {"10115|Potsdam", 1},
        {"99999|Hamburg", 2}, {"Hamburg", 2}, {"|Hamburg", 2}, {"99999|Nirgendwo", 0}, {"", 0}};
    for (const auto& [text, id] : cases)
        EXPECT_EQ(FindPlzId(QString::fromUtf8(text)), id) << text;
}
