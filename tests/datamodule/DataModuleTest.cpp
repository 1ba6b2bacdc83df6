/*
 * Runs the data module against the client databases on disk and checks what creation opens, how
 * details, filters, prices and ids follow the rows, and how errors surface. Tests that need rows
 * mostly write them with addRow before createModule, so the module finds them when it opens its
 * tables. Results are read through the module's own tables, or straight from the database where
 * those are closed or show only part of the rows. Message boxes are recorded in boxes and a fatal
 * exit arrives as a FatalExit exception, so neither stops the run.
 */
#include "DataModuleFixture.h"
#include "core/base/Syslog.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/DataModuleHooks.h"
#include "core/rules/DataModuleRules.h"
#include "platform/db/store/Database.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/source/DataSource.h"

#include <QDate>

namespace
{

// Object names of the table components, not file names. The test sorts both sides before
// comparing, so the order here carries no meaning.
const QStringList kAlwaysOpen
    = {"TabFDUser", "TabApNames", "TabWochentage", "TabBerUnerl", "TabBerMod", "TabBanken", "TabZahlbed",
        "TabVE", "TabMwst", "TabKostart", "TabZahlart", "TabZahlinterv", "TabAusfInterv", "TabFirmen",
        "TabTaetig", "TabArtikel", "TabKunden", "TabObjekt", "TabLieferant", "TabPersonal", "TabNotdienst",
        "TabKundObj", "TabLUTaetig", "TabArtLU", "TabLUKunden", "TabLUObjekt", "TabLUTour", "TabLUAdress"};

// Sees only tables that are QObject descendants of the module; a cursor opened elsewhere, as
// addRow does, is not listed. The names come in child order, which is why the caller sorts them.
QStringList OpenTableNames(const TDataModule1& dm)
{
    QStringList names;
    for (const Table* t : dm.findChildren<Table*>())
        if (t->isActive())
            names << t->objectName();
    return names;
}

} // namespace

using DataModuleTest = DataModuleFixture;

TEST_F(DataModuleTest, CreationOpensTheAlwaysOpenTablesOfTheClient)
{
    // Q_Protect is false, which marks the row that the last checks expect as the only one in
    // TabFDUser.
    addRow("QrFrmDef.DB",
        {{"QF_ID", 900}, {"Q_FormType", 10000}, {"Q_Protect", false}, {"Q_Comment", "Eigene"}});
    QStringList splash;
    // The hook has to be in place before createModule, because the tables are opened inside it. It
    // is reset right afterwards since the lambda holds a reference to the local list.
    DataModuleUi().ShowSplashStatusLine = [&](const QString& text) { splash << text; };
    TDataModule1& m = createModule();
    DataModuleUi().ShowSplashStatusLine.reset();

    // Counts closed tables too, so adding or removing a table or data source in the module means
    // changing these two numbers.
    EXPECT_EQ(m.findChildren<Table*>().size(), 93);
    EXPECT_EQ(m.findChildren<DataSource*>().size(), 88);
    QStringList open = OpenTableNames(m);
    open.sort();
    QStringList expected = kAlwaysOpen;
    expected.sort();
    EXPECT_EQ(open, expected);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
    // Compared as directories, not as text, so a trailing separator on one side makes no
    // difference.
    EXPECT_EQ(QDir(Session::instance().aliasPath(QStringLiteral("TuloDB"))), QDir(MandantDataPath));
    EXPECT_EQ(QDir(Session::instance().aliasPath(QStringLiteral("AblageDB"))), QDir(MandantAblgPath));
    EXPECT_TRUE(m.GetAutoRefresh());
    // The article table shows the general list; the splash saw every table opened through the log.
    EXPECT_TRUE(m.TabArtikel->isFiltered());
    EXPECT_EQ(m.TabArtikel->filter(), QStringLiteral("A_ObjID=0"));
    EXPECT_EQ(m.ArtikelListObjID, 0);
    // One less than the 28 names in kAlwaysOpen, so the two numbers must be kept up separately
    // when a table is added.
    EXPECT_EQ(splash.size(), 27);
    EXPECT_EQ(splash.first(), QStringLiteral("Öffnen: QrFrmDef.DB"));
    EXPECT_EQ(splash.last(), QStringLiteral("Öffnen: Adress.DB"));
    // Only the user's print-form variants are visible.
    ASSERT_EQ(m.TabFDUser->recordCount(), 1);
    EXPECT_EQ(m.TabFDUser->fieldByName(QStringLiteral("QF_ID"))->asInteger(), 900);
    EXPECT_EQ(CompanyShortName(), FieldAsStrDef(m.TabFirmen, QStringLiteral("F_NameIntern"), QString()));
}

TEST_F(DataModuleTest, ClientWithoutCompanyTableOpensOnTheTemplateClient)
{
    // All tables of the client sit in this one file, so removing it takes the company table away
    // too. The path is joined without a separator and therefore has to end with one. The template
    // client keeps its own copy from SetUp.
    QFile::remove(MandantDataPath + QStringLiteral("Tables.sqlite"));
    createModule();
    EXPECT_EQ(QDir(Session::instance().aliasPath(QStringLiteral("TuloDB"))), QDir(TemplateDataPath));
    EXPECT_TRUE(dm().TabKunden->isActive());
}

TEST_F(DataModuleTest, TableThatFailsToOpenIsReportedAndTheOthersOpen)
{
    {
        // The table is dropped and the database closed before the module exists, so the module
        // meets the gap at its own open. The scope lets go of the handle first.
        auto db = Session::instance().database(MandantDataPath);
        db->dropTable(QStringLiteral("Zahlart.DB"));
        Session::instance().closeDatabase(MandantDataPath);
    }
    QStringList splash;
    DataModuleUi().ShowSplashStatusLine = [&](const QString& text) { splash << text; };
    createModule();
    DataModuleUi().ShowSplashStatusLine.reset();

    EXPECT_FALSE(dm().TabZahlart->isActive());
    EXPECT_TRUE(dm().TabZahlinterv->isActive());
    EXPECT_TRUE(dm().TabLUAdress->isActive());
    // One failed table gives one box. Its text is compared only up to "Message: ", because the
    // rest comes from the database error. The same text goes to the splash, while the log gets a
    // line of its own.
    ASSERT_EQ(boxes->count(), 1);
    const QString text = boxes->last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Öffnen: Zahlart.DB : Fehler!\rMessage: ")))
        << text.toStdString();
    EXPECT_TRUE(splash.contains(text));
    EXPECT_TRUE(readFile(SyslogFileName).contains(QStringLiteral("Zahlart.DB: ERROR OPEN")));
}

TEST_F(DataModuleTest, DatabaseThatCannotBeOpenedEndsTheProgram)
{
    // Creation succeeds on the good database first, so the single box counted below can only come
    // from the second, failing open.
    createModule();
    const QString missing = home.file(QStringLiteral("nowhere/Data0009"));
    try {
        // The fixture's handler throws where the program would end, so control must not come back
        // here; FAIL is reached only if the call returns normally.
        dm().OpenWorkDatabase(missing);
        FAIL() << "the program goes on";
    } catch (const FatalExit&) {
    }
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->last().text.startsWith(QStringLiteral("Datenbank-Alias (Daten)TuloDB\rin Pfad:")
        + missing + QStringLiteral("\rkann nicht erstellt werden!\rMessage: ")));
}

TEST_F(DataModuleTest, DetailTablesFollowTheirMaster)
{
    // Customer 10 owns two objects and no turnover. Customer 20 owns one object and two turnover
    // rows, of which only the 2024 one matches its K_Aktjahr.
    addRow("Kunden.DB", {{"K_ID", 1}, {"K_Nr", 10}, {"K_Match", "ALPHA"}, {"K_Aktjahr", 2024}});
    addRow("Kunden.DB", {{"K_ID", 2}, {"K_Nr", 20}, {"K_Match", "BETA"}, {"K_Aktjahr", 2024}});
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 100}, {"O_Kunde", 10}, {"O_Match", "OBJ A1"}});
    addRow("Objekte.DB", {{"O_ID", 2}, {"O_Nr", 101}, {"O_Kunde", 10}, {"O_Match", "OBJ A2"}});
    addRow("Objekte.DB", {{"O_ID", 3}, {"O_Nr", 200}, {"O_Kunde", 20}, {"O_Match", "OBJ B1"}});
    addRow("KUmsatz.DB", {{"U_ID", 1}, {"U_Kunde", 20}, {"U_Jahr", 2024}, {"U_Monat", 3}});
    addRow("KUmsatz.DB", {{"U_ID", 2}, {"U_Kunde", 20}, {"U_Jahr", 2023}, {"U_Monat", 3}});
    TDataModule1& m = createModule();
    // Not one of the always-open tables, so the test has to open it before the master moves.
    m.TabKUmsatz->open();

    // Moving the master is all it takes: the details are counted straight afterwards without a
    // refresh or a new filter.
    ASSERT_TRUE(m.TabKunden->locate(QStringLiteral("K_Nr"), 10));
    EXPECT_EQ(m.TabKundObj->recordCount(), 2);
    EXPECT_EQ(m.TabKUmsatz->recordCount(), 0);
    ASSERT_TRUE(m.TabKunden->locate(QStringLiteral("K_Nr"), 20));
    EXPECT_EQ(m.TabKundObj->recordCount(), 1);
    EXPECT_EQ(m.TabKundObj->fieldByName(QStringLiteral("O_Nr"))->asInteger(), 200);
    // Turnover rows of the customer's current statistics year only, with the month's name.
    ASSERT_EQ(m.TabKUmsatz->recordCount(), 1);
    EXPECT_EQ(
        m.TabKUmsatz->fieldByName(QStringLiteral("U_MonatsName"))->displayText(), QStringLiteral("März"));

    // Lookup fields: the object's customer search name.
    ASSERT_TRUE(m.TabObjekt->locate(QStringLiteral("O_Nr"), 101));
    EXPECT_EQ(m.TabObjekt->fieldByName(QStringLiteral("O_KundenMatch"))->asString(), QStringLiteral("ALPHA"));
}

TEST_F(DataModuleTest, FieldSettingsApplyOnceTheFieldsExist)
{
    TDataModule1& m = createModule();
    EXPECT_EQ(
        m.TabKunden->fieldByName(QStringLiteral("K_Mahnsperre"))->displayValues(), QStringLiteral("Ja;Nein"));
    EXPECT_EQ(
        m.TabMwst->fieldByName(QStringLiteral("Mwst_Satz"))->displayFormat(), QStringLiteral("#0.00 %"));
    EXPECT_EQ(m.TabArtikel->fieldByName(QStringLiteral("A_ArtNo"))->alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignRight);
    // Limits: the cost-type number from -1 to 99999.
    m.TabKostart->append();
    // The limits act on assignment, before any post: -1 is the lowest value allowed and 100000 the
    // first one above the range. The append gives the field a row to write to, and cancel drops it
    // again.
    Field* nr = m.TabKostart->fieldByName(QStringLiteral("A_Nr"));
    EXPECT_NO_THROW(nr->setAsInteger(-1));
    EXPECT_THROW(nr->setAsInteger(100000), EDatabaseError);
    m.TabKostart->cancel();
    // A table opened later gets its settings at its first open.
    m.TabObjND->open();
    EXPECT_TRUE(m.TabObjND->fieldByName(QStringLiteral("OND_NdNr"))->isRequired());
    // The test does not open TabObjTaetig, and it is not in kAlwaysOpen either; its mask is
    // expected all the same.
    EXPECT_EQ(m.TabObjTaetig->fieldByName(QStringLiteral("TsTaetigSaisonVon"))->editMask(),
        QStringLiteral("!90/90;1;_"));
}

// The season an object's service takes from the catalogue shows day and month through its mask;
// it is changed in the catalogue, not here.
TEST_F(DataModuleTest, ServiceSeasonShowsThroughItsEditMask)
{
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 100}, {"O_Match", "OBJ"}});
    addRow("Taetig.DB", {{"T_ID", 1}, {"T_Nr", 7}, {"T_SaisonVon", QDate(2021, 4, 1)}});
    // This row joins the other two: TS_Objekt 100 makes it a detail of the object, and
    // TS_Taetigkeit 7 leads to the catalogue entry whose season starts on 1 April.
    addRow("ObjTaet.db", {{"TS_ID", 1}, {"TS_Objekt", 100}, {"TS_Taetigkeit", 7}});
    TDataModule1& m = createModule();
    m.TabObjTaetig->open();
    ASSERT_EQ(m.TabObjTaetig->recordCount(), 1);
    DbEdit edit;
    edit.setDataSource(m.DsObjTaetig);
    edit.setDataField(QStringLiteral("TsTaetigSaisonVon"));
    // The control holds the field's mask !90/90;1;_ in Qt's form. 9 and 0 change places, because 9
    // is the optional digit in the field's mask but the required one in Qt, and the slash becomes
    // a dot. The year of the stored date is not shown.
    EXPECT_EQ(edit.inputMask(), QStringLiteral("09.09;_"));
    EXPECT_EQ(edit.displayText(), QStringLiteral("01.04"));
    EXPECT_TRUE(edit.isReadOnly());
}

TEST_F(DataModuleTest, SetTableReadOnlyKeepsTheCurrentRow)
{
    for (int i = 1; i <= 5; ++i)
        addRow("Personal.DB", {{"P_ID", i}, {"P_Nr", i * 10}, {"P_Match", QStringLiteral("P%1").arg(i)}});
    TDataModule1& m = createModule();
    // The fourth of five rows, so a table that fell back to its first or last row would be
    // noticed.
    ASSERT_TRUE(m.TabPersonal->locate(QStringLiteral("P_Nr"), 40));

    m.SetTableReadOnly(m.TabPersonal, true);
    EXPECT_TRUE(m.TabPersonal->isReadOnly());
    EXPECT_EQ(m.TabPersonal->fieldByName(QStringLiteral("P_Nr"))->asInteger(), 40);
    // Read-only must hold at the table itself: starting an edit throws, whatever control asks for
    // it.
    EXPECT_THROW(m.TabPersonal->edit(), EDatabaseError);
    m.SetTableReadOnly(m.TabPersonal, false);
    EXPECT_FALSE(m.TabPersonal->isReadOnly());
    EXPECT_EQ(m.TabPersonal->fieldByName(QStringLiteral("P_Nr"))->asInteger(), 40);

    // A closed table is left as it is.
    m.SetTableReadOnly(m.TabSchluessel, true);
    EXPECT_FALSE(m.TabSchluessel->isReadOnly());
}

TEST_F(DataModuleTest, AutoRefreshGuardRestoresTheSwitch)
{
    createModule();
    {
        // The guard switches refreshing off for its lifetime and remembers the state it found.
        AutoRefreshGuard guard;
        EXPECT_FALSE(GetAutoRefresh());
        {
            AutoRefreshGuard inner;
            // The outer guard has already switched it off, so the inner one finds it off and must
            // leave it off when it ends.
            EXPECT_FALSE(inner.wasOn());
        }
        EXPECT_FALSE(GetAutoRefresh()); // an inner operation never switches it on behind its caller
    }
    EXPECT_TRUE(GetAutoRefresh());

    DisableAutoRefresh();
    {
        // With the switch off beforehand, the end of the guard must not turn it on.
        AutoRefreshGuard guard;
    }
    EXPECT_FALSE(GetAutoRefresh());
    {
        // In this mode the end turns the switch on whatever was found; here it was off before.
        AutoRefreshGuard guard(AutoRefreshGuard::EnableAtEnd);
        EXPECT_FALSE(GetAutoRefresh());
    }
    EXPECT_TRUE(GetAutoRefresh());

    // An error leaving the operation restores the switch as well.
    try {
        AutoRefreshGuard guard;
        // The exception unwinds the stack, so the guard's destructor runs before the handler is
        // entered.
        throw EDatabaseError(QStringLiteral("x"));
    } catch (const EDatabaseError&) {
    }
    EXPECT_TRUE(GetAutoRefresh());
}

TEST_F(DataModuleTest, DeleteAllRecordsOfADetailDeletesTheMastersRowsOnly)
{
    addRow("Kunden.DB", {{"K_ID", 1}, {"K_Nr", 10}});
    addRow("Kunden.DB", {{"K_ID", 2}, {"K_Nr", 20}});
    for (int i = 1; i <= 3; ++i)
        addRow("Objekte.DB", {{"O_ID", i}, {"O_Nr", 100 + i}, {"O_Kunde", 10}});
    addRow("Objekte.DB", {{"O_ID", 4}, {"O_Nr", 200}, {"O_Kunde", 20}});
    TDataModule1& m = createModule();
    // The master's position decides what gets deleted: TabKundObj holds only the objects of the
    // current customer, so a wrong row here would empty another customer's list.
    ASSERT_TRUE(m.TabKunden->locate(QStringLiteral("K_Nr"), 10));
    m.DeleteAllRecords(m.TabKundObj);
    EXPECT_TRUE(m.TabKundObj->isEmpty());
    // Counted by a query on the table itself, because the detail shows only customer 10 and could
    // not tell whether the object of customer 20 survived.
    EXPECT_EQ(CountRecordsWhere(
                  QStringLiteral("TuloDB"), QStringLiteral("Objekte.DB"), QStringLiteral("O_Kunde"), 20),
        1);

    // A closed table is opened for the call and closed again.
    addRow("Schluess.db", {{"S_ID", 1}});
    m.DeleteAllRecords(m.TabSchluessel);
    EXPECT_FALSE(m.TabSchluessel->isActive());
    EXPECT_EQ(
        Session::instance().database(QStringLiteral("TuloDB"))->rowCount(QStringLiteral("Schluess.db")), 0);
}

TEST_F(DataModuleTest, ArticleListsPricesAndTurnoverIds)
{
    // Both articles carry the same number and differ in A_ObjID: 0 puts one into the general list,
    // 7 puts the other into the list of that object.
    addRow("Artikel.db",
        {{"A_ID", 1}, {"A_ObjID", 0}, {"A_ArtNo", "000001"}, {"A_EkPreis", 10.0}, {"A_Aufschlag1", 25.0}});
    addRow("Artikel.db", {{"A_ID", 2}, {"A_ObjID", 7}, {"A_ArtNo", "000001"}});
    addRow("AUmsatz.DB", {{"U_ID", 9}, {"U_ArtikelID", 5}});
    TDataModule1& m = createModule();
    EXPECT_EQ(m.TabArtikel->recordCount(), 1);
    m.SetArtikelObjFilter(7);
    EXPECT_EQ(m.ArtikelListObjID, 7);
    ASSERT_EQ(m.TabArtikel->recordCount(), 1);
    EXPECT_EQ(m.TabArtikel->fieldByName(QStringLiteral("A_ID"))->asInteger(), 2);
    // Back to the general list, whose single row has the purchase price and the surcharge that the
    // calculations need.
    m.SetArtikelObjFilter(0);

    // Purchase price plus surcharge: 10 + 25 % = 12.5.
    m.CalcArtikelPreis1();
    EXPECT_NEAR(m.TabArtikel->fieldByName(QStringLiteral("A_Preis1"))->asFloat(), 12.5, 1e-9);
    // The test never calls edit() itself, so it counts on the calculation having put the row into
    // edit before this assignment and the post below.
    m.TabArtikel->fieldByName(QStringLiteral("A_Preis1"))->setAsFloat(15.0);
    // The way back, from price to surcharge: (15 - 10) / 10 = 50 %.
    m.CalcArtikelAufschlag1();
    EXPECT_NEAR(m.TabArtikel->fieldByName(QStringLiteral("A_Aufschlag1"))->asFloat(), 50.0, 1e-9);
    m.TabArtikel->post();

    // A new turnover row takes the next id, never a gap.
    m.TabAUmsatz->open();
    m.TabAUmsatz->append();
    // The highest id is 9, so the new row shows 10 right after append, before it is posted.
    EXPECT_EQ(m.TabAUmsatz->fieldByName(QStringLiteral("U_ID"))->asInteger(), 10);
    m.TabAUmsatz->cancel();
}

TEST_F(DataModuleTest, FindsDocumentsAndObjectAddressSwitch)
{
    addRow("Rechkopf.DB", {{"R_ID", 5}, {"R_Nr", "RE-0005"}});
    // The apostrophe checks that the search treats the number as a value and does not let it end a
    // quoted string.
    addRow("Angkopf.DB", {{"R_ID", 6}, {"R_Nr", "AN'1"}});
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 100}, {"O_UseKundenAdresseKb", true}});
    addRow("Objekte.DB", {{"O_ID", 2}, {"O_Nr", 101}});
    {
        Table archived(MandantAblgPath, QStringLiteral("Rechkopf.DB"));
        archived.open();
        // Values go in by position, so id and number have to be the first two columns of the
        // table.
        archived.appendRecord({7, "RE-0007"});
    }
    TDataModule1& m = createModule();
    int id = -1;
    // The first argument picks the table: 2 finds the row in Rechkopf.DB and 0 the one in
    // Angkopf.DB. Adding 16 searches the archive, so RE-0007 is found with 18 but not with 2.
    EXPECT_TRUE(m.FindDocIdByNr(2, QStringLiteral("RE-0005"), id));
    EXPECT_EQ(id, 5);
    EXPECT_TRUE(m.FindDocIdByNr(0, QStringLiteral("AN'1"), id));
    EXPECT_EQ(id, 6);
    EXPECT_FALSE(m.FindDocIdByNr(2, QStringLiteral("RE-0007"), id));
    EXPECT_TRUE(m.FindDocIdByNr(2 + 16, QStringLiteral("RE-0007"), id));
    EXPECT_EQ(id, 7);

    EXPECT_TRUE(m.GetObjektUseKundenAdresse(100));
    // A switch never set counts as off, and so does an object number that does not exist.
    EXPECT_FALSE(m.GetObjektUseKundenAdresse(101));
    EXPECT_FALSE(m.GetObjektUseKundenAdresse(999));
}

TEST_F(DataModuleTest, RuleConventionRunsFieldSetupAfterTheFirstOpenAndChainsHandlers)
{
    TDataModule1& m = createModule();
    int runs = 0;
    // Registered while the table is still closed, so the setup has to wait: no run yet, one at the
    // first open, none at the second. The fields must exist by the time it runs.
    m.WhenFieldsReady(m.TabBerText, [&](Table& t) {
        ++runs;
        EXPECT_NE(t.findField(QStringLiteral("ID")), nullptr);
    });
    EXPECT_EQ(runs, 0);
    m.TabBerText->open();
    m.TabBerText->close();
    m.TabBerText->open();
    EXPECT_EQ(runs, 1);
    m.WhenFieldsReady(m.TabBerText, [&](Table&) { ++runs; }); // open before: at once
    EXPECT_EQ(runs, 2);

    QStringList order;
    ChainHandler(m.TabBerText->beforePost, [&](Table&) { order << "first"; });
    // Chaining keeps the handler already there and runs the new one after it; a plain assignment
    // would lose "first".
    ChainHandler(m.TabBerText->beforePost, [&](Table&) { order << "second"; });
    m.TabBerText->append();
    m.TabBerText->fieldByName(QStringLiteral("ID"))->setAsInteger(1);
    m.TabBerText->post();
    EXPECT_EQ(order, (QStringList{"first", "second"}));

    {
        // The flag is on exactly as long as the scope object lives.
        NewRecordScope scope(m);
        EXPECT_TRUE(m.GetNewRecordFlag());
    }
    EXPECT_FALSE(m.GetNewRecordFlag());
}
