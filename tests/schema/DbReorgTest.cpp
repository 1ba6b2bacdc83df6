/*
 * Drives the reorganisation window through its menu actions on a fresh client database and checks
 * tables, index lists, status text, recorded boxes and the stored version. The index and packing
 * tests build the form directly, so they close the open tables first; one test goes through
 * ShowDbReorgForm, which closes and reopens them itself. In the full reorganisation tests, hooks
 * stand in for the backup and the client switch, and the version number shows how far a run got.
 */
#include "schema/DbReorg.h"

#include "core/startup/ProgramFolder.h"
#include "schema/DbReorgFixture.h"
#include "schema/DbReorgHooks.h"
#include "schema/DbReorgTables.h"

#include <QAction>
#include <QDate>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

namespace
{

class DbReorgTest : public DbReorgFixture
{
protected:
    void TearDown() override
    {
        // The full reorganisation tests set hooks that capture locals of the test body by
        // reference, so those must not stay in place once the body has ended.
        ResetDbReorgHooks();
        DbReorgFixture::TearDown();
    }

    // Flattens each index to "name:fields:options", so one list comparison covers names, fields,
    // options and order. R_IDatumNr, for example, starts "R_IDatumNr:R_DatumDruck;R_Nr:" with the
    // option text behind it.
    static QStringList indexNames(const QString& table)
    {
        QStringList names;
        for (const TIndexDef& idx : db()->tableDef(table).indexes)
            names << idx.name + QLatin1Char(':') + idx.fields + QLatin1Char(':')
                    + IndexOptionsText(idx.options);
        return names;
    }
    // The expected side of the comparison, taken from ReorgIndexList. Its text format has to stay
    // the same as in indexNames, or equal indexes would compare as different.
    static QStringList catalogueIndexNames(const QString& table)
    {
        QStringList names;
        for (const TIndexDef& idx : ReorgIndexList(table))
            names << idx.name + QLatin1Char(':') + idx.fields + QLatin1Char(':')
                    + IndexOptionsText(idx.options);
        return names;
    }
    // The data module's tables are closed while the window is open.
    void closeWorkTables()
    {
        // Needed because these tests construct TF_DbReorg themselves and so bypass
        // ShowDbReorgForm, which would otherwise do the closing.
        for (Table* t : db()->openTables())
            t->close();
    }
    static void trigger(TF_DbReorg& form, const char* action)
    {
        auto* a = form.findChild<QAction*>(QLatin1String(action));
        // A failed ASSERT leaves only this helper, not the calling test, whose later expectations
        // still run.
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
};

TEST_F(DbReorgTest, IndexRepairRestoresTheCatalogueIndexesAndTheirOrder)
{
    // Numbers and match names are both out of K_ID order, so a read that ignored the rebuilt index
    // would give a different sequence.
    appendRows("Kunden.DB",
        {{{"K_ID", 1}, {"K_Nr", 30}, {"K_Match", "Mutter"}},
            {{"K_ID", 2}, {"K_Nr", 10}, {"K_Match", "Müller"}},
            {{"K_ID", 3}, {"K_Nr", 20}, {"K_Match", "muller"}}});
    closeWorkTables();
    db()->dropIndex("Kunden.DB", "K_IMatch");
    db()->dropIndex("Kunden.DB", "K_INr");
    {
        Table t("TuloDB", "Kunden.DB");
        t.setIndexName("K_IMatch");
        // Proves that the index is really gone, so the ordered reads further down can only succeed
        // through the repair.
        EXPECT_THROW(t.open(), EDatabaseError);
    }

    TF_DbReorg form;
    trigger(form, "Kundendaten1");

    EXPECT_EQ(indexNames("Kunden.DB"), catalogueIndexNames("Kunden.DB"));
    // The order ignores case and sorts ü next to u: "mull" comes before "mutt", which puts K_ID 3,
    // 2, 1. Plain character codes would put "Mutter" first and "muller" last.
    EXPECT_EQ(column("Kunden.DB", "K_Match", "K_IMatch"), QVariantList({"muller", "Müller", "Mutter"}));
    EXPECT_EQ(column("Kunden.DB", "K_Nr", "K_INr"), QVariantList({10, 20, 30}));
    EXPECT_EQ(form.ReorgStatus(), "Datenbank Kunden.DB reindiziert!");
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_TRUE(form.btnClose->isEnabled());
    EXPECT_TRUE(form.MainMenu1->isEnabled());
}

TEST_F(DbReorgTest, AuxiliaryTablesGetTheirDefinitionsNotAShorterList)
{
    closeWorkTables();
    // The five document headers whose old repair lists differed from their definitions.
    for (const char* table : {"OPkopf.DB", "OERkopf.DB", "AngKopf.DB", "LSKopf.DB"})
        db()->dropIndexes(table);

    TF_DbReorg form;
    trigger(form, "Hilfsdatenbanken1");

    // Relies on the auxiliary tables being the last reindex group; a group added behind them would
    // make this loop check the wrong tables.
    for (const QString& table : ReindexGroups().last().tables)
        EXPECT_EQ(indexNames(table), catalogueIndexNames(table)) << table.toStdString();
    const TTableDef op = db()->tableDef("OPkopf.DB");
    // Gives an empty string when the index is missing, so the expectation fails with a readable
    // difference.
    const auto find = [&](const QString& name) {
        for (const TIndexDef& idx : op.indexes)
            if (idx.name == name)
                return idx.fields;
        return QString();
    };
    // Spelled out by hand because the loop above compares with the catalogue only and would also
    // pass if the catalogue itself had lost or changed these fields.
    EXPECT_EQ(find("R_IDatumNr"), "R_DatumDruck;R_Nr");
    EXPECT_EQ(find("I_KMatch"), "R_KMatch");
    EXPECT_EQ(find("I_Vorlage"), "R_ANr");
    EXPECT_EQ(form.ReorgStatus(), "Datenbank KostsumD.DB reindiziert!");
}

TEST_F(DbReorgTest, AnIndexThatCannotBeBuiltLeavesTheTableAsItWasAndTheGroupGoesOn)
{
    closeWorkTables();
    // Two suppliers with one number: the unique number index cannot be built.
    db()->dropIndex("Liefrnt.DB", "K_INr");
    // Possible only after K_INr is dropped: both rows carry number 5, and the unique index would
    // refuse the second.
    appendRows("Liefrnt.DB", {{{"K_ID", 1}, {"K_Nr", 5}}, {{"K_ID", 2}, {"K_Nr", 5}}});
    // Taken after the drop, so K_INr is not in the list and must not be in it after the failed
    // repair either.
    const QStringList before = indexNames("Liefrnt.DB");
    // Gives a later table of the group something to repair, which shows that the run went on after
    // the failure.
    db()->dropIndex("Liefart.DB", "A_IArtNo");

    TF_DbReorg form;
    trigger(form, "Lieferantendaten1");

    EXPECT_EQ(boxes->texts(), QStringList({"Die Indizierung der Datenbank ist fehlgeschlagen!"}));
    EXPECT_EQ(indexNames("Liefrnt.DB"), before);
    // The remaining match index must still open and deliver both suppliers.
    EXPECT_EQ(column("Liefrnt.DB", "K_ID", "K_IMatch").size(), 2);
    EXPECT_EQ(indexNames("Liefart.DB"), catalogueIndexNames("Liefart.DB"));
    EXPECT_EQ(form.ReorgStatus(), "Datenbank Liefart.DB reindiziert!");
}

// Unlike an index that cannot be built, a missing table ends the whole group. Only the table name
// is looked for in the box, as the wording comes from the engine.
TEST_F(DbReorgTest, AMissingTableStopsTheGroupWithTheEngineMessage)
{
    closeWorkTables();
    db()->dropTable("TglObj.DB");
    // Emptied beforehand so that a repair of this table would show: the list stays empty only if
    // the run never got here.
    db()->dropIndexes("TglTaet.DB");

    TF_DbReorg form;
    trigger(form, "Tageslisten1");

    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->texts().first().contains("TglObj.DB")) << boxes->texts().first().toStdString();
    EXPECT_EQ(form.ReorgStatus(), "Datenbank TglObj.DB nicht reindiziert!");
    EXPECT_EQ(indexNames("TglTour.DB"), catalogueIndexNames("TglTour.DB"));
    EXPECT_TRUE(indexNames("TglTaet.DB").isEmpty()); // after the failing table: untouched
    EXPECT_TRUE(form.btnClose->isEnabled());
}

TEST_F(DbReorgTest, PackingKeepsEveryRow)
{
    QList<QVariantMap> heads, lines;
    for (int i = 1; i <= 200; ++i) {
        heads << QVariantMap{{"R_ID", i}, {"R_Nr", QString::number(1000 + i)}};
        lines << QVariantMap{{"S_ID", i}, {"S_Ref", i}, {"S_Kurztext", QString(30, QChar('x'))}};
    }
    appendRows("Rechkopf.DB", heads);
    appendRows("Rechsatz.DB", lines);
    {
        Transaction tx(db());
        Table t("TuloDB", "Rechsatz.DB");
        t.open();
        // Removes the front row 50 times, leaving 150 of 200 lines and freed space for the packing
        // to deal with.
        for (int i = 0; i < 50; ++i) {
            t.first();
            t.deleteRecord();
        }
        tx.commit();
    }
    closeWorkTables();
    // Kept as a list, not a count, so that packing must preserve the order of the remaining rows
    // as well as their number.
    const QVariantList keptLines = column("Rechsatz.DB", "S_ID");

    TF_DbReorg form;
    trigger(form, "Rechnungsdatei1");

    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    EXPECT_EQ(column("Rechsatz.DB", "S_ID"), keptLines);
    EXPECT_EQ(db()->rowCount("Rechkopf.DB"), 200);
    // The comparison is case-sensitive: the status shows the name with the small ending, although
    // the table is addressed as Rechsatz.DB elsewhere.
    EXPECT_EQ(form.ReorgStatus(), "Datenbank Rechsatz.db wurde verdichtet!");
    {
        // Both tables are shared again afterwards.
        Table t("TuloDB", "Rechkopf.DB");
        EXPECT_FALSE(t.isExclusive());
    }
}

TEST_F(DbReorgTest, PackingAChoiceTakesOnlyTablesOfTheWorkingDatabase)
{
    appendRows("Kunden.DB", {{{"K_ID", 1}, {"K_Nr", 1}}});
    closeWorkTables();
    TF_DbReorg form;

    // A name from another folder stands for the table of that name; an unknown one is passed over.
    form.PackDbFiles({"/somewhere/else/Kunden.DB", "Keine.db"});
    EXPECT_EQ(boxes->count(), 0);
    // The unknown name came last, yet the status still names the table packed before it.
    EXPECT_EQ(form.ReorgStatus(), "Datenbank Kunden.DB wurde verdichtet!");
    EXPECT_EQ(db()->rowCount("Kunden.DB"), 1);

    // Through the pick list, in list order.
    QStringList offered;
    // Must be set up before the action is triggered, because the modal dialog blocks there; the
    // timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), "OpenDialog1");
        auto* list = dialog->findChild<QListWidget*>("FileList");
        for (int row = 0; row < list->count(); ++row) {
            offered << list->item(row)->text();
            if (list->item(row)->text() == "Zahlbed.DB" || list->item(row)->text() == "Banken.DB")
                list->item(row)->setSelected(true);
        }
        dialog->accept();
    });
    trigger(form, "Auswahlverdichten1");
    EXPECT_TRUE(offered.contains("Kunden.DB"));
    // Two tables were selected; the status keeps the last one packed, and Zahlbed.DB follows
    // Banken.DB in the list.
    EXPECT_EQ(form.ReorgStatus(), "Datenbank Zahlbed.DB wurde verdichtet!");
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(DbReorgTest, WindowClosesTheOpenTablesAndOpensThemAgainAfterwards)
{
    CurrentUser.rights[DbReorgRightFunction] = RightView;
    EnableAutoRefresh();
    ASSERT_TRUE(DataModule1->TabKunden->isActive());
    // The counterpart to TabKunden: a table that was closed before must stay closed, so reopening
    // everything would fail the test.
    ASSERT_FALSE(DataModule1->TabRechKopf->isActive());
    // Catches the case where the window never appears and the checks inside it would silently be
    // skipped.
    bool insideChecked = false;
    whenModalShown("F_DbReorg", [&](QWidget* w) {
        // The cast is sound because whenModalShown has already compared the object name.
        auto* form = static_cast<TF_DbReorg*>(w);
        EXPECT_FALSE(DataModule1->TabKunden->isActive());
        EXPECT_FALSE(GetAutoRefresh());
        EXPECT_TRUE(form->GesamtReorg1->isVisible());
        EXPECT_EQ(form->windowTitle(), "Datenreorganisation");
        EXPECT_TRUE(db()->openTables().isEmpty());
        insideChecked = true;
    });
    ShowDbReorgForm();
    EXPECT_TRUE(insideChecked);
    EXPECT_TRUE(DataModule1->TabKunden->isActive());
    EXPECT_TRUE(DataModule1->TabLUObjekt->isActive());
    EXPECT_FALSE(DataModule1->TabRechKopf->isActive());
    EXPECT_TRUE(GetAutoRefresh());

    // Without the right of the full reorganisation its menu item is hidden.
    CurrentUser.rights[DbReorgRightFunction] = 0;
    // The second run starts with auto refresh off, so the window has to restore the earlier state
    // and not simply switch it on.
    DisableAutoRefresh();
    whenModalShown("F_DbReorg",
        [&](QWidget* w) { EXPECT_FALSE(static_cast<TF_DbReorg*>(w)->GesamtReorg1->isVisible()); });
    ShowDbReorgForm();
    EXPECT_FALSE(GetAutoRefresh());
}

// ---- Full reorganisation ----

struct FullReorgCase {
    const char* name;
    // 0 stands for no right; the test then queues no answer either, as the question is not
    // reached.
    quint8 right;
    MessageAnswer answer;
    // What the status hook reports after the backup. 1 and 2 both refuse the run here; the tests
    // that get further use 0.
    int backupStatus;
    bool backupCalled;
    // Expected boxes in the order shown, so a refusal at a later stage lists the question first.
    QStringList texts;
};

TEST_F(DbReorgTest, FullReorganisationIsRefusedBeforeAnythingIsWritten)
{
    const QString noRight = "Sie haben keine Berechtigung für diese Funktion.";
    const QString ask
        = "Bei der Gesamt-Reorganisation werden die Daten gesichert und danach alle Tabellen des "
          "Mandanten neu aufgebaut.\rWollen Sie fortfahren?";
    const QString needBackup = "Sie müssen eine Datensicherung durchführen!";
    // Each row gets one step further. In the last, the answer is Yes, the backup hook runs and
    // reports 1, so the question and the backup demand appear and the client is not selected
    // again.
    const FullReorgCase cases[] = {
        {"no right", 0, MessageAnswer::Ok, 0, false, {noRight}},
        {"answered no", RightView, MessageAnswer::No, 0, false, {ask}},
        {"backup failed", RightView, MessageAnswer::Yes, 2, true, {ask, needBackup}},
        {"backup cancelled", RightView, MessageAnswer::Yes, 1, true, {ask, needBackup}},
    };
    for (const FullReorgCase& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentUser.rights[DbReorgRightFunction] = c.right;
        bool backupCalled = false;
        bool selected = false;
        AppDbReorgHooks().BackupDatabases = [&](int, const QString&) { backupCalled = true; };
        AppDbReorgHooks().GetLastBackupStatus = [&] { return c.backupStatus; };
        AppHooks().shell.ReactivateMandant = [&](bool) { selected = true; };
        boxes->clear();
        if (c.right)
            boxes->enqueue(c.answer);

        TF_DbReorg form;
        trigger(form, "GesamtReorg1");

        EXPECT_EQ(boxes->texts(), c.texts);
        EXPECT_EQ(backupCalled, c.backupCalled);
        EXPECT_FALSE(selected);
        // Still the number the fixture wrote, so no refused run has marked the client as old.
        EXPECT_EQ(ReadDbVersion(), 240);
    }
}

TEST_F(DbReorgTest, FullReorganisationBacksUpMarksTheClientOldAndSelectsItAgain)
{
    CurrentUser.rights[DbReorgRightFunction] = RightView;
    int backupMode = -1;
    QString comment;
    int versionAtSelect = 0;
    QList<QVariantList> selects;
    AppDbReorgHooks().BackupDatabases = [&](int mode, const QString& text) {
        backupMode = mode;
        comment = text;
    };
    AppDbReorgHooks().GetLastBackupStatus = [] { return 0; };
    AppHooks().shell.ReactivateMandant = [&](bool announce) {
        selects << QVariantList{MandantNr, announce};
        // Read inside the hook, as this is the only moment the lowered version can be seen: it
        // goes from 240 to 100 and, through the next line, back to 240.
        versionAtSelect = ReadDbVersion();
        WriteDbVersion(240); // the upgrade the switch runs for a version below 240
    };
    boxes->enqueue(MessageAnswer::Yes);

    TF_DbReorg form;
    trigger(form, "GesamtReorg1");

    EXPECT_EQ(backupMode, 0);
    EXPECT_EQ(
        comment, "Autosicherung vor Datenreorganisation am " + QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_EQ(versionAtSelect, 100);
    // Recorded as a list so that a second switch would show up, too.
    EXPECT_EQ(selects, QList<QVariantList>({{1, true}}));
    EXPECT_EQ(ReadDbVersion(), 240);
    EXPECT_EQ(boxes->count(), 1);
    const QString log = QString::fromUtf8(readFile(SyslogFileName));
    EXPECT_TRUE(log.contains("REORG gesamt: Mandant 1"));
    EXPECT_TRUE(log.contains("REORG gesamt: EXIT"));
    EXPECT_LT(log.indexOf("REORG gesamt: Mandant 1"), log.indexOf("REORG gesamt: EXIT"));
}

TEST_F(DbReorgTest, FullReorganisationWithoutRebuildKeepsTheOldVersion)
{
    CurrentUser.rights[DbReorgRightFunction] = RightView;
    AppDbReorgHooks().BackupDatabases = [](int, const QString&) {};
    AppDbReorgHooks().GetLastBackupStatus = [] { return 0; };
    AppHooks().shell.ReactivateMandant = [](bool) {}; // the upgrade question answered No
    boxes->enqueue(MessageAnswer::Yes);

    TF_DbReorg form;
    trigger(form, "GesamtReorg1");

    // The hook leaves the version alone, so the form itself must put 240 back in place of 100;
    // otherwise the client would stay marked as old.
    EXPECT_EQ(ReadDbVersion(), 240);
    // The question comes first, then the notice that nothing was rebuilt.
    ASSERT_EQ(boxes->count(), 2);
    EXPECT_EQ(boxes->texts().last(),
        "Die Datenbanken wurden nicht neu aufgebaut.\rDer Mandant bleibt auf dem bisherigen Stand.");
}

} // namespace
