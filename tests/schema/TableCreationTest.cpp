/*
 * Creates real tables in temporary folders and checks what ends up in them. The usual path is
 * newDatabase, then a CreateTable call, then a FillDefaults call, after which the data is read
 * back through Table or the session's Database. Catalogue entries serve as the expected
 * definitions. Other tests cover key violations, field default callbacks, merging form
 * definitions, the archive's time records, progress lines, and the macro lists that must match the
 * catalogue.
 */
#include "schema/TableCreation.h"

#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "schema/ArchiveTables.h"
#include "schema/Listmess.h"
#include "schema/MergeFormDefs.h"
#include "schema/TableCatalog.h"
#include "support/TempDir.h"

#include <QDate>
#include <QDir>
#include <QListWidget>

#include <gtest/gtest.h>

namespace
{

class TableCreationTest : public ::testing::Test
{
protected:
    // Runs before dir is destroyed, so the databases are closed while their folders still exist.
    void TearDown() override { Session::instance().closeAll(); }

    // A database on a fresh sub-folder of the temporary folder.
    QString newDatabase(const QString& name)
    {
        QDir(dir.path()).mkpath(name);
        // The folder's path doubles as the database name in the calls that follow.
        return dir.file(name);
    }

    std::shared_ptr<Database> db(const QString& name) { return Session::instance().database(name); }

    // Compares the stored definition with the catalogue entry. An ASSERT here leaves just this
    // helper, and the calling test goes on.
    void expectDefinitionOf(const QString& database, const TableSchema& schema)
    {
        SCOPED_TRACE(schema.fileName);
        const TTableDef def = db(database)->tableDef(schema.name());
        const TTableDef want = schema.toTableDef();
        // Sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(def.fields.size(), want.fields.size());
        for (int i = 0; i < want.fields.size(); ++i) {
            EXPECT_EQ(def.fields[i].name, want.fields[i].name);
            EXPECT_EQ(def.fields[i].type, want.fields[i].type) << want.fields[i].name.toStdString();
            EXPECT_EQ(def.fields[i].size, want.fields[i].size) << want.fields[i].name.toStdString();
        }
        ASSERT_EQ(def.indexes.size(), want.indexes.size());
        for (int i = 0; i < want.indexes.size(); ++i) {
            EXPECT_EQ(def.indexes[i].name, want.indexes[i].name);
            // Field lists may differ in case, while index names have to match exactly.
            EXPECT_EQ(def.indexes[i].fields.toLower(), want.indexes[i].fields.toLower());
            EXPECT_EQ(def.indexes[i].options, want.indexes[i].options) << want.indexes[i].name.toStdString();
        }
    }

    TempDir dir;
};

// Also used for the supplier table, which has the same K_ID and K_Nr fields. If post throws, the
// new row is still pending and the caller has to cancel it.
void appendKunde(Table& t, int id, const QVariant& nr)
{
    t.append();
    t.fieldByName("K_ID")->setAsInteger(id);
    t.fieldByName("K_Nr")->setValue(nr);
    t.post();
}

} // namespace

TEST_F(TableCreationTest, ForceDecidesOverAnExistingTable)
{
    const QString work = newDatabase("Data");
    EXPECT_TRUE(CreateTableKunden(work, false));
    {
        // The inner block destroys this Table before the table is created again below.
        Table t(work, "Kunden.DB");
        t.open();
        appendKunde(t, 1, 100);
    }
    // False means that the existing table was kept; the row count on the next line confirms that
    // its data is untouched.
    EXPECT_FALSE(CreateTableKunden(work, false));
    EXPECT_EQ(db(work)->rowCount("Kunden.DB"), 1);

    // With force, the existing table is replaced, so its row is gone and the definition is the
    // catalogue's again.
    EXPECT_TRUE(CreateTableKunden(work, true));
    EXPECT_EQ(db(work)->rowCount("Kunden.DB"), 0);
    expectDefinitionOf(work, TableCatalog::get("Kunden.DB"));
}

TEST_F(TableCreationTest, EveryTableOfBothDatabasesWithItsDefaultRows)
{
    const QString work = newDatabase("Data");
    const QString archive = newDatabase("Ablg");
    for (const TableSchema& t : TableCatalog::tables()) {
        ASSERT_TRUE(CreateTableByDef(work, t, false));
        // Tables with mode None have no rows to fill in.
        if (t.defaultRowMode != DefaultRowMode::None)
            FillDefaultsByDef(work, t);
        // The archive gets the structure of these tables but no default rows, which is why its row
        // counts are expected to be 0 below.
        if (t.archiveTwin) {
            ASSERT_TRUE(CreateTableByDef(archive, t, false));
        }
    }
    EXPECT_EQ(db(work)->tableNames().size(), 100);
    EXPECT_EQ(db(archive)->tableNames().size(), 17);

    for (const TableSchema& t : TableCatalog::tables()) {
        SCOPED_TRACE(t.fileName);
        expectDefinitionOf(work, t);
        if (t.archiveTwin) {
            expectDefinitionOf(archive, t);
            EXPECT_EQ(db(archive)->rowCount(t.name()), 0);
        }
        // For tables that were not filled, rowCount is 0, so the same check covers them.
        EXPECT_EQ(db(work)->rowCount(t.name()), t.rowCount);

        // The n-th field has the field number n.
        Table table(work, t.name());
        table.open();
        // Guards field(i), since the loop runs to the catalogue's count.
        ASSERT_EQ(table.fieldCount(), t.fieldCount);
        for (int i = 0; i < t.fieldCount; ++i) {
            EXPECT_EQ(table.field(i)->fieldName(), QString::fromLatin1(t.fieldList[i].name));
            EXPECT_EQ(table.field(i)->fieldNo(), i + 1);
        }
    }
}

TEST_F(TableCreationTest, DefaultRowsKeepTheirValuesAndOrder)
{
    const QString work = newDatabase("Data");
    // The tables whose values are read back below, named without extension because the lookup does
    // not need one.
    for (const char* name : {"Firmen", "MwstSatz", "Zahlbed", "QrFrmDef", "IvDef"}) {
        const TableSchema& t = TableCatalog::get(name);
        CreateTableByDef(work, t, true);
        FillDefaultsByDef(work, t);
    }

    Table firma(work, "Firmen.DB");
    firma.open();
    ASSERT_EQ(firma.recordCount(), 1);
    EXPECT_EQ(firma.fieldByName("F_ID")->asInteger(), 1);
    EXPECT_EQ(firma.fieldByName("F_RG2OPBis")->asDate(), QDate(2002, 6, 1));
    EXPECT_EQ(firma.fieldByName("F_Zahlart")->asInteger(), 4);
    EXPECT_EQ(firma.fieldByName("F_PrintFormNo")->asInteger(), 10001);
    EXPECT_DOUBLE_EQ(firma.fieldByName("F_Aufschlag1")->asFloat(), 15.0);
    EXPECT_EQ(firma.fieldByName("F_FormatNr08")->asString(), QStringLiteral("00000"));
    EXPECT_TRUE(firma.fieldByName("F_AutosichernTglErstell")->asBoolean());
    // Tests just that the default row sets a value here, in contrast to the null fields that
    // follow.
    EXPECT_FALSE(firma.fieldByName("F_BitMapTransparent")->isNull());
    EXPECT_TRUE(firma.fieldByName("F_Logo")->isNull());
    EXPECT_TRUE(firma.fieldByName("F_REListenKopf")->isNull());
    EXPECT_TRUE(firma.fieldByName("F_NameIntern")->isNull()); // an empty text is stored as null

    Table mwst(work, "MwstSatz.DB");
    mwst.open();
    ASSERT_TRUE(mwst.locate("Mwst_ID", 2));
    EXPECT_EQ(mwst.fieldByName("Mwst_GueltigBis")->asDate(), QDate(2006, 12, 31));
    EXPECT_DOUBLE_EQ(mwst.fieldByName("Mwst_Satz")->asFloat(), 16.0);

    Table zahlbed(work, "Zahlbed.DB");
    zahlbed.open();
    zahlbed.last();
    // The leading blank belongs to the value, as does the double blank in Z_Text; trimming or
    // collapsing spaces would fail here.
    EXPECT_EQ(zahlbed.fieldByName("Z_Kurz")->asString(), QStringLiteral(" 8 Tg 2%"));
    EXPECT_EQ(zahlbed.fieldByName("Z_Text")->asString(),
        QStringLiteral("Zahlbar innerhalb von  8 Tagen, 2% Abzug"));

    Table forms(work, "QrFrmDef.DB");
    forms.open();
    EXPECT_EQ(forms.recordCount(), 73);
    // locate moves the cursor to the row found, and the reads after it depend on that, hence
    // ASSERT.
    ASSERT_TRUE(forms.locate("QF_ID", 39500));
    EXPECT_EQ(
        forms.fieldByName("Q_Comment")->asString(), QStringLiteral("Kalkulation: Leistungsverzeichnis"));
    EXPECT_TRUE(forms.fieldByName("Q_Protect")->asBoolean());
    EXPECT_EQ(forms.fieldByName("Q_SelectGroup")->asInteger(), 0);

    Table iv(work, "IvDef.DB");
    iv.open();
    ASSERT_TRUE(iv.locate("ID", 47));
    EXPECT_EQ(iv.fieldByName("Def")->asInteger(), 5);
    EXPECT_EQ(iv.fieldByName("Nr")->asInteger(), 6);
    EXPECT_EQ(iv.fieldByName("CreateDate")->asDate(), QDate(2002, 12, 26));
    EXPECT_EQ(iv.fieldByName("RangeStart")->asDate(), QDate(2002, 11, 1));
    ASSERT_TRUE(iv.locate("ID", 37));
    EXPECT_EQ(iv.fieldByName("RangeEnd")->asDate(), QDate(2003, 12, 31));
}

TEST_F(TableCreationTest, FillerLeavesFieldsBeyondItsValuesNull)
{
    const QString work = newDatabase("Data");
    CreateTableKrkassen(work, true);
    FillDefaultsKrkassen(work);
    Table t(work, "Krkassen.db");
    t.open();
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("KK_ID")->asInteger(), 1);
    EXPECT_EQ(t.fieldByName("KK_Match")->asString(), QStringLiteral("."));
    // Index 2 is the first field beyond the two values in this table's default row.
    for (int i = 2; i < t.fieldCount(); ++i) {
        EXPECT_TRUE(t.field(i)->isNull()) << t.field(i)->fieldName().toStdString();
    }

    // A second insurer with the same search key is refused by the unique index.
    t.append();
    t.fieldByName("KK_ID")->setAsInteger(2);
    t.fieldByName("KK_Match")->setAsString(".");
    // EXPECT_THROW would check the exception type alone; the catch block is needed to examine the
    // error code.
    try {
        t.post();
        // Reached when post did not throw. It records a failure without throwing, so the catch
        // block is skipped.
        ADD_FAILURE() << "duplicate KK_Match accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::KeyViolation);
    }
}

TEST_F(TableCreationTest, SecondFillStopsAtTheFirstDuplicateKey)
{
    const QString work = newDatabase("Data");
    CreateTableZahlart(work, true);
    FillDefaultsZahlart(work);
    try {
        // The same keys are inserted again, and the first one is refused. The count stays at 7, so
        // the failed fill left no additional row behind.
        FillDefaultsZahlart(work);
        ADD_FAILURE() << "second fill accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::KeyViolation);
    }
    EXPECT_EQ(db(work)->rowCount("Zahlart.DB"), 7);

    // Other spellings of the name reach the same table.
    Table t(work, "ZahlArt.DB");
    t.open();
    EXPECT_EQ(t.recordCount(), 7);
    ASSERT_TRUE(t.locate("ZA_ID", 4));
    EXPECT_EQ(t.fieldByName("ZA_Text")->asString(), QStringLiteral("Überweisung"));
}

TEST_F(TableCreationTest, BankTableTakesOneEmptyBankName)
{
    const QString work = newDatabase("Data");
    CreateTableBanken(work, true);
    FillDefaultsBanken(work);
    EXPECT_EQ(db(work)->rowCount("Banken.DB"), 7);

    Table t(work, "Banken.DB");
    t.open();
    t.first();
    EXPECT_EQ(t.fieldByName("BankName")->asString(), QString());
    t.append();
    // An empty name counts as a key value like any other, so the table can hold one such row and
    // not two.
    t.fieldByName("BankName")->setAsString(QString());
    // A different bank code does not help, because the primary key consists of BankName alone.
    t.fieldByName("BankBLZ")->setAsString("12345678");
    try {
        t.post();
        ADD_FAILURE() << "second empty bank name accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::KeyViolation);
    }
}

TEST_F(TableCreationTest, UniqueSecondaryIndexRefusesASecondNumber)
{
    const QString work = newDatabase("Data");
    CreateTableKunden(work, true);
    Table t(work, "Kunden.DB");
    t.open();
    appendKunde(t, 1, 500);
    try {
        // The IDs 1 and 2 differ, so the primary key is satisfied; the violation comes from the
        // repeated K_Nr 500 in the unique index K_INr.
        appendKunde(t, 2, 500);
        ADD_FAILURE() << "duplicate K_Nr accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::KeyViolation);
    }
    // Discards the refused row, which is still pending in t after the failed post.
    t.cancel();
    EXPECT_EQ(db(work)->rowCount("Kunden.DB"), 1);

    // The same number in the supplier table is a different table.
    CreateTableLiefrnt(work, true);
    Table l(work, "Liefrnt.DB");
    l.open();
    // Uniqueness applies per table, so number 500 is accepted here although Kunden.DB already has
    // it.
    appendKunde(l, 1, 500);
    EXPECT_EQ(db(work)->rowCount("Liefrnt.DB"), 1);
}

TEST_F(TableCreationTest, FieldDefaultsActOnNullFieldsByNumber)
{
    const QString work = newDatabase("Data");
    CreateTableObjekte(work, true);
    Table t(work, "Objekte.DB");
    t.open();
    t.append();
    t.fieldByName("O_Aktiv")->setAsBoolean(false); // a copied value the callback must keep
    // The callback is handed each field in turn and decides for itself, by field number, whether
    // that field gets a default.
    for (Field* f : t.fields())
        SetFieldDefaultsObjekte(*f);

    EXPECT_FALSE(t.fieldByName("O_Aktiv")->asBoolean());
    EXPECT_EQ(t.fieldByName("O_Zahlintervall3")->value(), QVariant(1));
    EXPECT_EQ(t.fieldByName("O_KopfNo1")->value(), QVariant(0));
    EXPECT_EQ(t.fieldByName("O_FormZusatzpos")->value(), QVariant(1));
    EXPECT_EQ(t.fieldByName("O_BerichtModus")->value(), QVariant(1));
    EXPECT_EQ(t.fieldByName("O_Rechnungsstellung")->value(), QVariant(false));
    // Null and zero are different states, so this checks that a value was set at all.
    EXPECT_FALSE(t.fieldByName("O_MahnProzent3")->isNull());
    EXPECT_DOUBLE_EQ(t.fieldByName("O_MahnBetrag1")->asCurrency(), 0.0);
    // Fields without a default must stay null, even though the callback was called for them too.
    EXPECT_TRUE(t.fieldByName("O_Nr")->isNull());
    EXPECT_TRUE(t.fieldByName("O_Langbezeich")->isNull());
    EXPECT_TRUE(t.fieldByName("O_Vertragsbeginn")->isNull());
    t.cancel();

    struct Case {
        const char* table;
        FieldDefaultsCallback callback;
        const char* field; // the one field the callback fills
        QVariant value;
    };
    const Case cases[] = {{"Touren.DB", &SetFieldDefaultsTouren, "TO_Kind", 0},
        {"Taetig.DB", &SetFieldDefaultsTaetig, "T_Func", 0},
        {"Artikel.DB", &SetFieldDefaultsArtikel, "A_ObjID", 0},
        {"ObjTaet.db", &SetFieldDefaultsObjTaet, "TS_Func", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const TableSchema& schema = TableCatalog::get(c.table);
        // The lookup by table name must return the very function that is called directly below.
        EXPECT_EQ(FieldDefaultsCallbackFor(c.table), c.callback);
        CreateTableByDef(work, schema, true);
        Table table(work, schema.name());
        table.open();
        table.append();
        // Fields are all offered first and examined afterwards, so a callback that writes to a
        // wrong field is noticed.
        for (Field* f : table.fields())
            c.callback(*f);
        for (Field* f : table.fields()) {
            if (f->fieldName() == QLatin1String(c.field)) {
                EXPECT_EQ(f->value(), c.value);
            } else {
                EXPECT_TRUE(f->isNull()) << f->fieldName().toStdString();
            }
        }
        // The row existed just to receive defaults and is dropped without being posted.
        table.cancel();
    }
    // The lookup accepts lower case and a missing extension. A table without a callback gives
    // null, so callers have to test for it.
    EXPECT_EQ(FieldDefaultsCallbackFor("orgdef"), &SetFieldDefaultsORgDef);
    EXPECT_EQ(FieldDefaultsCallbackFor("Kunden.DB"), nullptr);
}

TEST_F(TableCreationTest, MergeKeepsUserVariantsOnly)
{
    const QString oldDb = newDatabase("Old");
    const QString newDb = newDatabase("New");
    // A missing source table is no error: nothing is merged and the count is 0.
    EXPECT_EQ(MergeFormDefs(oldDb, newDb, "QrFrmDef.DB"), 0); // no old registry

    CreateTableQrFrmDef(oldDb, true);
    {
        Table t(oldDb, "QrFrmDef.DB");
        t.open();
        struct Row {
            int id;
            int type;
            bool protect;
            const char* file;
            const char* title;
        };
        // Two rows must be merged and two left out. 10000 is protected in the old table, and 12000
        // is a protected form in the new one. 10001 and 22105 are user variants; their types 0 and
        // 777 and their group 5 must not be taken over as they are.
        const Row rows[]
            = {{10000, 10000, true, "", "Meine Rechnung"}, {10001, 0, false, "ORM10001.QFD", "Kopie"},
                {12000, 12000, false, "", "Eigenes Angebot"}, {22105, 777, false, "", ""}};
        for (const Row& r : rows) {
            t.append();
            t.fieldByName("QF_ID")->setAsInteger(r.id);
            t.fieldByName("Q_FormType")->setAsInteger(r.type);
            t.fieldByName("Q_SelectGroup")->setAsInteger(5);
            t.fieldByName("Q_Protect")->setAsBoolean(r.protect);
            t.fieldByName("Q_Filename")->setAsString(r.file);
            t.fieldByName("Q_Comment")->setAsString(r.title);
            t.post();
        }
    }
    // The target gets its 73 default rows before the merge, so that old and new rows can meet.
    CreateTableQrFrmDef(newDb, true);
    FillDefaultsQrFrmDef(newDb);
    EXPECT_EQ(MergeFormDefs(oldDb, newDb, "QrFrmDef.DB"), 2);

    Table t(newDb, "QrFrmDef.DB");
    t.open();
    // 73 default rows plus the 2 merged ones.
    EXPECT_EQ(t.recordCount(), 75);
    ASSERT_TRUE(t.locate("QF_ID", 10000));
    // The title is the default one and not "Meine Rechnung", so the old row did not overwrite it.
    EXPECT_EQ(t.fieldByName("Q_Comment")->asString(), QStringLiteral("Rechnungsformular"));
    ASSERT_TRUE(t.locate("QF_ID", 12000));
    EXPECT_TRUE(t.fieldByName("Q_Protect")->asBoolean());
    ASSERT_TRUE(t.locate("QF_ID", 10001));
    // The type follows from the ID and not from the old row: 10001 gives 10000 here, and 22105
    // gives 22100 below, instead of 0 and 777.
    EXPECT_EQ(t.fieldByName("Q_FormType")->asInteger(), 10000);
    // The old row had 5; the merged one has group 0, as the default form 39500 does. File name and
    // title are taken over unchanged.
    EXPECT_EQ(t.fieldByName("Q_SelectGroup")->asInteger(), 0);
    EXPECT_EQ(t.fieldByName("Q_Filename")->asString(), QStringLiteral("ORM10001.QFD"));
    EXPECT_FALSE(t.fieldByName("Q_Protect")->asBoolean());
    EXPECT_EQ(t.fieldByName("Q_Comment")->asString(), QStringLiteral("Kopie"));
    ASSERT_TRUE(t.locate("QF_ID", 22105));
    EXPECT_EQ(t.fieldByName("Q_FormType")->asInteger(), 22100);
}

TEST_F(TableCreationTest, ArchiveTimeRecordsAreCreatedOnDemand)
{
    const QString archive = newDatabase("Ablg");
    // True means that the table was missing and has been created.
    EXPECT_TRUE(EnsureArchiveZeiterf(archive));
    expectDefinitionOf(archive, TableCatalog::get("Zeiterf.DB"));
    {
        Table t(archive, "Zeiterf.DB");
        t.open();
        t.append();
        t.fieldByName("Z_ID")->setAsInteger(1);
        t.post();
    }
    // On the second call the table exists, so the result is false and the row posted above must
    // still be there.
    EXPECT_FALSE(EnsureArchiveZeiterf(archive));
    EXPECT_EQ(db(archive)->rowCount("Zeiterf.DB"), 1);
}

TEST_F(TableCreationTest, ProgressListShowsEveryTableName)
{
    const QString work = newDatabase("Data");
    // Saved so that the switch can be put back to the value it had before this test.
    const bool wasOn = ShowMessList;
    ShowMessList = true;
    OpenMessList("Test", "Anfang", 0, 0);
    CreateTableTouren(work, false);
    CreateTableTouren(work, false); // exists: still listed
    CreateTableBerText(work, true);
    ASSERT_NE(F_Mess, nullptr);
    QStringList lines;
    // The lines are copied out before CloseMessList, because the list goes away with the window.
    for (int i = 0; i < F_Mess->Liste->count(); ++i)
        lines << F_Mess->Liste->item(i)->text();
    // Must come before the switch is restored: if it had been off, closing would have no effect
    // and the window would stay open.
    CloseMessList();
    ShowMessList = wasOn;
    EXPECT_EQ(lines, QStringList({"Anfang", "Touren.DB", "Touren.DB", "BerText.db"}));
}

TEST_F(TableCreationTest, UnknownDatabaseIsAnEngineError)
{
    // This folder was never made with newDatabase, so the path does not exist. Even with force,
    // creation reports an error instead of making the folder.
    EXPECT_THROW(CreateTableKunden(dir.file("fehlt"), true), EDatabaseError);
}

TEST(TableCreationNames, NamedEntriesCoverTheCatalogue)
{
    QStringList all, filled, callbacks, wantAll, wantFilled, wantCallbacks;
// Each use expands to a stream operator and the table name as text, so applying a list macro to it
// yields one long chain such as all << "kunden" << "objekte". Lower case matches the form that
// TableKey returns.
#define VERIMO_NAME(T) << QStringLiteral(#T).toLower()
    all VERIMO_SCHEMA_TABLES(VERIMO_NAME);
    filled VERIMO_SCHEMA_FILLED_TABLES(VERIMO_NAME);
    callbacks VERIMO_SCHEMA_FIELD_DEFAULT_TABLES(VERIMO_NAME);
#undef VERIMO_NAME
    for (const TableSchema& t : TableCatalog::tables()) {
        // Collected in catalogue order. The lists are compared as sequences below, so the macros
        // must name the tables in that same order and not just name the same set.
        wantAll << TableKey(t.name());
        if (t.defaultRowMode != DefaultRowMode::None)
            wantFilled << TableKey(t.name());
        if (t.callbackName) {
            wantCallbacks << TableKey(t.name());
            // The callback name has to be the fixed prefix plus the table's key:
            // SetFieldDefaultsObjekte becomes setfielddefaultsobjekte, which is the prefix
            // followed by objekte.
            EXPECT_EQ(QString::fromLatin1(t.callbackName).toLower(),
                QStringLiteral("setfielddefaults") + TableKey(t.name()));
        }
    }
    EXPECT_EQ(all, wantAll);
    EXPECT_EQ(filled, wantFilled);
    EXPECT_EQ(callbacks, wantCallbacks);
}
