/*
 * Drives the window for recurring invoice templates against real table files and checks what ends
 * up stored: browsing, field edits, rights, deletion, VAT and text refresh, the editor round trip,
 * extra addresses, the menu entry and printing. The fixture writes its rows first, then builds the
 * data module and menu actions; the window itself comes up on the first window() call, so a test
 * sets its rights, hooks and additional rows before that. Actions go through the window's buttons
 * and tables, while results are mostly read back through separate Table objects. Message boxes are
 * answered from a queue, modal dialogs by a script.
 */
#include "accounts/templates/RgvList.h"

#include "accounts/AccountsMenu.h"
#include "accounts/templates/RgvListRules.h"
#include "core/data/RowValues.h"
#include "core/documents/PosNr.h"
#include "core/documents/ReportSource.h"
#include "core/rules/DataModuleRules.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbCheckBox.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/sales/QRRechnung.h"
#include "shell/main/MenuRegistry.h"
#include "support/ModalScript.h"
#include "support/PdfText.h"
#include "support/WidgetFind.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace
{

// Takes the day first, the way German dates are read, and turns it round for QDate, which wants
// the year first: RgvDay(15, 3, 2006) is 15 March 2006.
QDate RgvDay(int day, int month, int year)
{
    return QDate(year, month, day);
}

// Three templates (ids 1 to 3) with a full-rate line of 100.00 each; template 1 also has a
// reduced-rate line of 50.00 and a text line; head/foot definition 5 exists and template 2
// refers to it, the others have none. The user holds every right of the list and the menu.
class RgvListTest : public DataModuleFixture
{
protected:
    // Rows go in before createModule(), and the rights are set before a window exists. A test that
    // needs fewer rights overwrites the entry before its first window() call.
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        addRow(QStringLiteral("ORgHDef.DB"),
            {{"RH_ID", 5}, {"RH_KurzBezeich", "Standard"}, {"RH_KopfText", "Kopf neu"},
                {"RH_FussText", "Fuss neu"}});
        addTemplate(1, "V-0001", 0, RgvDay(15, 3, 2006));
        addTemplate(2, "V-0002", 5, RgvDay(1, 6, 2008));
        addTemplate(3, "V-0003", 0, QDate());
        addLine(11, 1, 100, 0, 1, 100.0);
        addLine(12, 1, 200, 0, 2, 50.0);
        addLine(13, 1, 300, 3, 0, 0.0);
        addLine(21, 2, 100, 0, 1, 100.0);
        addLine(31, 3, 100, 0, 1, 100.0);
        createModule();
        // Opened here so that MenuOpensTheListOverTheTemplateTables can check that closing the
        // list leaves this table open.
        dm().TabDefYearH->open();
        ClearMenuActions();
        RegisterAccountsMenuActions();
        // 63 sets the six lowest bits of the rights mask. The list and its menu entry have
        // separate entries, so a test can take away one and keep the other.
        CurrentUser.rights[kRgvListFunction] = 63;
        CurrentUser.rights[kRgvMenuFunction] = 63;
    }

    // The window goes first, while the module, rights and menu actions are still there. Left to
    // the member's destructor, it would outlive the fixture's tear-down.
    void TearDown() override
    {
        window_.reset();
        CurrentUser = TUserRecord();
        ClearMenuActions();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    // A template with stale texts "Kopf alt"/"Fuss alt" and old VAT of 16 % on its lines.
    static void addTemplate(int id, const char* nr, int kfId, const QDate& datumDruck)
    {
        // The id is worked into the object number and the creation date: template 2 gets object
        // 102 and 2 January 2005. The dates therefore differ, which gives the sort in the VAT test
        // a definite order. The gross total starts at 0, so a recalculated one stands out.
        QVariantMap row{{"R_ID", id}, {"R_Nr", nr}, {"R_ObjektNr", 100 + id}, {"R_KFID", kfId},
            {"R_KopfText", "Kopf alt"}, {"R_FussText", "Fuss alt"}, {"R_DatumErstell", RgvDay(id, 1, 2005)},
            {"R_Brutto", 0.0}, {"R_Ausgesetzt", false}, {"R_Selected", false}};
        // An invalid date leaves the column out of the row instead of storing a value. Template 3
        // is set up this way and stands for one without a print date.
        if (datumDruck.isValid())
            row.insert(QStringLiteral("R_DatumDruck"), datumDruck);
        addRow(QStringLiteral("RgvKopf.DB"), row);
    }

    // ref is the R_ID of the owning template. Gross is set equal to net and the VAT amount to 0
    // although the rate says 16, so a line that was recalculated can be told from an untouched
    // one.
    static void addLine(int id, int ref, int posNr, int posArt, int mwstKz, double netto)
    {
        addRow(QStringLiteral("RgvSatz.DB"),
            {{"S_ID", id}, {"S_Ref", ref}, {"S_PosNr", posNr}, {"S_Posart", posArt}, {"S_MwstKz", mwstKz},
                {"S_Mwst", 16.0}, {"S_MwstBetrag", 0.0}, {"S_Netto", netto}, {"S_Brutto", netto},
                {"S_Kurztext", "Reinigung"}});
    }

    // Reads through a table of its own, so it sees what was posted and not an edit still pending
    // in the window. A missing key gives an invalid QVariant, which the delete tests use as proof
    // that a row is gone.
    static QVariant stored(const QString& table, const QString& keyField, int key, const char* field)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(keyField, key) ? t.fieldByName(QString::fromLatin1(field))->value() : QVariant();
    }
    static QVariant header(int id, const char* field)
    {
        return stored(QStringLiteral("RgvKopf.DB"), QStringLiteral("R_ID"), id, field);
    }
    static QVariant line(int id, const char* field)
    {
        return stored(QStringLiteral("RgvSatz.DB"), QStringLiteral("S_ID"), id, field);
    }
    // Counts the whole table, across templates, unlike the window's line table, which shows just
    // those of the current template.
    static int count(const QString& table)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.recordCount();
    }

    // Built on first use and then kept, so later calls return the same window with its cursor
    // where the test left it. Changes to rights made after the first call come too late for what
    // the window sets up here.
    TF_RgvList& window()
    {
        if (!window_) {
            window_ = std::make_unique<TF_RgvList>();
            window_->openTables();
            window_->show();
            window_->FormActivate();
        }
        return *window_;
    }

    // Follows the cursor of the window's own header table, so it tells which template the user
    // would see selected.
    int currentId() { return RowValue::Int(*window().TabRgvKopf, "R_ID"); }

    // Has to live until TearDown() has removed VERIMO_WINDIR, which points into this folder.
    TempDir windir;
    std::unique_ptr<TF_RgvList> window_;
};

} // namespace

// The line table has to follow the header cursor: three lines at template 1, one at template 3.
// The position text is compared with PosNrToText, so the test doesn't depend on how numbers are
// formatted.
TEST_F(RgvListTest, ListsTemplatesWithTheirLines)
{
    TF_RgvList& w = window();
    EXPECT_EQ(w.objectName(), QStringLiteral("F_RgvList"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Rechnungsvorlagen"));
    EXPECT_EQ(w.HeaderGrid->model()->rowCount(), 3);
    ASSERT_TRUE(w.gotoKey(1));
    EXPECT_EQ(w.TabRgvSatz->recordCount(), 3);
    w.TabRgvSatz->first();
    EXPECT_EQ(RowValue::Str(*w.TabRgvSatz, "PosNrText"), PosNrToText(100));
    ASSERT_TRUE(w.gotoKey(3));
    EXPECT_EQ(w.TabRgvSatz->recordCount(), 1);
    QStringList pages;
    for (int i = 0; i < w.PageControl1->count(); ++i)
        pages << w.PageControl1->tabText(i);
    EXPECT_EQ(pages,
        QStringList(
            {"Positionen", "Zusatztexte", "Sonstiges", "Zusatzadr. 1", "Zusatzadr. 2", "Zusatzadr. 3"}));
}

TEST_F(RgvListTest, SuspendAndSonstigesFieldsAreStored)
{
    TF_RgvList& w = window();
    ASSERT_TRUE(w.gotoKey(2));
    w.PageControl1->setCurrentWidget(w.PageSonstiges);
    auto* suspend = FindChildNamed<DbCheckBox>(&w, "CbAusgesetzt");
    ASSERT_NE(suspend, nullptr);
    EXPECT_EQ(suspend->toolTip(), QStringLiteral("Rechnungsstellung zeitweilig aussetzen"));
    suspend->click();
    // Posting is needed before header() can see the click, because it reads the stored row through
    // another table.
    w.TabRgvKopf->post();
    EXPECT_TRUE(header(2, "R_Ausgesetzt").toBool());
    // The post above ended the edit, so this click also shows that the check box puts the table
    // back into edit mode by itself.
    suspend->click();
    w.TabRgvKopf->post();
    EXPECT_FALSE(header(2, "R_Ausgesetzt").toBool());

    const struct {
        const char* name;
        const char* field;
        const char* text;
    } edits[] = {{"EditBuchtext", "R_Buchtext", "Hausmeister"}, {"EditFibuKonto2", "R_FibuKonto2", "8400"},
        {"EditBeschreibung", "R_Beschreibung", "Treppenhaus"}, {"EditDrucke", "R_Drucke", "2"}};
    for (const auto& e : edits) {
        auto* edit = FindChildNamed<DbEdit>(&w, e.name);
        ASSERT_NE(edit, nullptr);
        // Selecting the old content first makes the typed text replace it rather than add to it.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(e.text));
        // The focus doesn't leave the field here, so the typed text is handed to the record
        // explicitly before the post.
        ASSERT_TRUE(edit->updateRecord()) << e.name;
    }
    FindChildNamed<DbCheckBox>(&w, "CbAutoLS")->click();
    FindChildNamed<DbCheckBox>(&w, "CbLeerrechnung")->click();
    w.TabRgvKopf->post();
    for (const auto& e : edits)
        EXPECT_EQ(header(2, e.field).toString(), QString::fromLatin1(e.text)) << e.field;
    EXPECT_TRUE(header(2, "R_AutoLS").toBool());
    EXPECT_TRUE(header(2, "R_LeerRechnungErlaubt").toBool());
    // Only the current template changed.
    EXPECT_FALSE(header(1, "R_AutoLS").toBool());
}

TEST_F(RgvListTest, WithoutChangeAndDeleteRightsNothingCanBeChanged)
{
    // Must come before window(). View and print remain, which is why the preview button is still
    // expected while the editor and new buttons are hidden.
    CurrentUser.rights[kRgvListFunction] = RightView | RightPrint;
    TF_RgvList& w = window();
    EXPECT_FALSE(w.btnEditor->isVisibleTo(&w));
    EXPECT_FALSE(w.btnNeu->isVisibleTo(&w));
    EXPECT_TRUE(w.btnVorschau->isVisibleTo(&w));
    EXPECT_FALSE(FindChildNamed<DbLookupComboBox>(&w, "CbIntervall")->isEnabled());
    EXPECT_TRUE(FindChildNamed<DbEdit>(&w, "EditBuchtext")->isReadOnly());
    EXPECT_TRUE(FindChildNamed<DbEdit>(&w, "EditAdrZweck0")->isReadOnly());
    EXPECT_FALSE(w.DBNavigator->isButtonVisible(DbNavigator::Delete));
    // The controls aren't the sole barrier: the table itself refuses to enter edit mode, so code
    // that goes past the buttons is stopped too.
    EXPECT_THROW(w.TabRgvKopf->edit(), EDatabaseError);
}

TEST_F(RgvListTest, NavigatorDeletesTemplatesWithTheirLinesButNeverInserts)
{
    TF_RgvList& w = window();
    EXPECT_TRUE(w.DBNavigator->isButtonVisible(DbNavigator::Delete));
    ASSERT_TRUE(w.gotoKey(1));
    // Inserting is refused with EAbort even though the user holds all rights here; new templates
    // come from the editor instead.
    EXPECT_THROW(w.TabRgvKopf->append(), EAbort);
    EXPECT_EQ(count(QStringLiteral("RgvKopf.DB")), 3);
    w.TabRgvKopf->deleteRecord();
    EXPECT_EQ(count(QStringLiteral("RgvKopf.DB")), 2);
    // Five lines exist at the start. Template 1 takes 11, 12 and 13 with it, leaving 21 and 31.
    EXPECT_EQ(count(QStringLiteral("RgvSatz.DB")), 2);
    EXPECT_FALSE(line(11, "S_ID").isValid());
    EXPECT_TRUE(line(21, "S_ID").isValid());
}

TEST_F(RgvListTest, RefusedTemplateDeleteKeepsItsLines)
{
    TF_RgvList& w = window();
    ASSERT_TRUE(w.gotoKey(1));
    // A refusal after the lines went (a later rule, the engine) must not lose them.
    ChainHandler(
        w.TabRgvKopf->beforeDelete, [](Table&) { throw EDatabaseError(QStringLiteral("abgelehnt")); });
    EXPECT_THROW(w.TabRgvKopf->deleteRecord(), EDatabaseError);
    // Lets anything the refused delete left in the event queue run before the tables are read, so
    // a delayed change would show up in the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("RgvKopf.DB")), 3);
    EXPECT_TRUE(line(11, "S_ID").isValid());
}

TEST_F(RgvListTest, VatRefreshDatesAndRecalculatesEveryTemplate)
{
    TF_RgvList& w = window();
    // Sorted by the last invoice date, which the run rewrites: every template is still visited.
    w.sortByField(QStringLiteral("R_DatumErstell"));
    ASSERT_TRUE(w.gotoKey(2));
    // The first answer confirms the question, the second closes the message at the end of the run.
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::Ok});
    w.btnAktMwst->click();
    ASSERT_GE(boxes->count(), 2);
    EXPECT_EQ(
        boxes->texts().first(), QStringLiteral("Mwst-Felder bei allen Rechnungsvorlagen aktualisieren?"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Aktualisierung beendet."));
    // The run walks through the templates and must come back to the one selected before, although
    // its sort key has changed.
    EXPECT_EQ(currentId(), 2);

    // A print date before 2007 or none at all becomes 1 January 2007, while the later one of
    // template 2 stays. Gross is summed from the lines: template 1 has 100.00 at 19 % and 50.00 at
    // 7 %, so 119.00 + 53.50 = 172.50.
    const struct {
        int id;
        QDate datumDruck;
        double brutto;
    } cases[] = {{1, RgvDay(1, 1, 2007), 119.0 + 53.5}, {2, RgvDay(1, 6, 2008), 119.0},
        {3, RgvDay(1, 1, 2007), 119.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(header(c.id, "R_DatumDruck").toDate(), c.datumDruck) << c.id;
        EXPECT_EQ(header(c.id, "R_DatumErstell").toDate(), QDate::currentDate()) << c.id;
        EXPECT_NEAR(header(c.id, "R_Brutto").toDouble(), c.brutto, 0.001) << c.id;
    }
    const struct {
        int id;
        double rate;
        double vat;
    } lines[] = {{11, 19.0, 19.0}, {12, 7.0, 3.5}, {21, 19.0, 19.0}, {31, 19.0, 19.0}};
    for (const auto& l : lines) {
        EXPECT_NEAR(line(l.id, "S_Mwst").toDouble(), l.rate, 0.001) << l.id;
        EXPECT_NEAR(line(l.id, "S_MwstBetrag").toDouble(), l.vat, 0.001) << l.id;
    }
    // The text line keeps what it had.
    EXPECT_NEAR(line(13, "S_Mwst").toDouble(), 16.0, 0.001);
}

TEST_F(RgvListTest, VatRefreshAnsweredNoChangesNothing)
{
    TF_RgvList& w = window();
    boxes->enqueue(MessageAnswer::No);
    w.btnAktMwst->click();
    // Just the question appears; a refusal must not be followed by the closing message.
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_EQ(header(1, "R_DatumDruck").toDate(), RgvDay(15, 3, 2006));
    EXPECT_NEAR(line(11, "S_Mwst").toDouble(), 16.0, 0.001);
}

TEST_F(RgvListTest, TextRefreshLeavesTemplatesWithoutDefinitionAlone)
{
    TF_RgvList& w = window();
    boxes->enqueue(MessageAnswer::Yes);
    w.btnAktKF->click();
    // The question is also the last box, so this run ends without a closing message, unlike the
    // VAT refresh.
    EXPECT_EQ(boxes->last().text, QStringLiteral("Möchten Sie jetzt die Kopf/Fusstexte aktualisieren?"));
    // Only template 2 refers to definition 5 and takes over its texts. The others have 0 there and
    // must keep their old ones rather than be blanked.
    const struct {
        int id;
        const char* kopf;
        const char* fuss;
    } cases[] = {{1, "Kopf alt", "Fuss alt"}, {2, "Kopf neu", "Fuss neu"}, {3, "Kopf alt", "Fuss alt"}};
    for (const auto& c : cases) {
        EXPECT_EQ(header(c.id, "R_KopfText").toString(), QString::fromLatin1(c.kopf)) << c.id;
        EXPECT_EQ(header(c.id, "R_FussText").toString(), QString::fromLatin1(c.fuss)) << c.id;
    }
}

TEST_F(RgvListTest, NeuanlageRunsTheEditorWithTablesClosedAndGoesToItsTemplate)
{
    QList<int> asked;
    bool closedMeanwhile = false;
    // Stands in for the editor: 0 asks for a new template, another value for editing that one, and
    // the returned id is where the list goes afterwards.
    AppHooks().accounts.EditRgv = [&](int rId) {
        asked << rId;
        closedMeanwhile = !window_->TabRgvKopf->isActive() && !window_->TabRgvSatz->isActive();
        if (rId == 0) {
            // Written straight to the table file while the list is closed, so the new row shows up
            // only if the list really reopens its tables.
            addTemplate(7, "V-0007", 0, RgvDay(1, 2, 2009));
            return 7;
        }
        return rId;
    };
    TF_RgvList& w = window();
    ASSERT_TRUE(w.btnNeu->isEnabled());
    ASSERT_TRUE(w.gotoKey(1));
    w.btnNeu->click();
    EXPECT_TRUE(closedMeanwhile);
    ASSERT_TRUE(w.TabRgvKopf->isActive());
    EXPECT_EQ(w.TabRgvKopf->recordCount(), 4);
    // The cursor was on template 1 before the click, so 7 can only come from the id the editor
    // returned.
    EXPECT_EQ(currentId(), 7);

    ASSERT_TRUE(w.gotoKey(3));
    w.btnEditor->click();
    EXPECT_EQ(asked, QList<int>({0, 3}));
    EXPECT_EQ(currentId(), 3);
}

TEST_F(RgvListTest, ExtraAddressPagesShowAndClearTheEntry)
{
    addRow(QStringLiteral("Adress.DB"),
        {{"A_ID", 500}, {"A_Nr", 42}, {"A_Match", "MUELLER"}, {"A_Name1", "Müller"}});
    {
        Table t(MandantDataPath, QStringLiteral("RgvKopf.DB"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("R_ID"), 2));
        t.edit();
        // The template stores the address's A_ID, 500, whereas the page shows its A_Nr, 42. The
        // two differ so that a mix-up would be noticed.
        t.fieldByName(QStringLiteral("R_AnrID1"))->setAsInteger(500);
        t.post();
    }
    TF_RgvList& w = window();
    ASSERT_TRUE(w.gotoKey(2));
    w.PageControl1->setCurrentWidget(w.PageZusatzadr[1]);
    EXPECT_EQ(w.EditAdrNr[1]->text(), QStringLiteral("42"));
    EXPECT_EQ(FindChildNamed<DbEdit>(&w, "EditA_Name1_1")->text(), QStringLiteral("Müller"));
    // Another template without an entry shows none.
    ASSERT_TRUE(w.gotoKey(1));
    EXPECT_EQ(w.EditAdrNr[1]->text(), QString());
    EXPECT_EQ(FindChildNamed<DbEdit>(&w, "EditA_Name1_1")->text(), QString());
    ASSERT_TRUE(w.gotoKey(2));
    w.clearExtraAddress(1);
    // No post is made by the test, so clearExtraAddress has to store the change itself. toInt()
    // gives 0 for an empty field as well as for a stored 0.
    EXPECT_EQ(header(2, "R_AnrID1").toInt(), 0);
    EXPECT_EQ(w.EditAdrNr[1]->text(), QString());
}

TEST_F(RgvListTest, MenuHandlerRefusesWithoutTheRight)
{
    ASSERT_TRUE(HasMenuAction(QStringLiteral("Rechnungsvorlagen1Click")));
    ASSERT_TRUE(AppHooks().accounts.ShowRgvListForm.isSet());
    // Only the menu right is taken away, the list's own right stays, so the refusal must come from
    // the menu handler.
    CurrentUser.rights[kRgvMenuFunction] = 0;
    MenuAction(QStringLiteral("Rechnungsvorlagen1Click"))();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
    // topLevelWidgets() also returns hidden windows, so a list that was created but never shown
    // would be found as well.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("F_RgvList"));
}

TEST_F(RgvListTest, MenuOpensTheListOverTheTemplateTables)
{
    // Starts from the other source, so that finding the template source inside the dialog proves
    // the menu handler switched it.
    ReportSourceKind = ReportSourceDocuments;
    // The step runs while the menu call is blocked in the modal window; closing it there lets the
    // call return. remaining() being 0 afterwards proves that the window did appear.
    ModalScript script({[](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), QStringLiteral("F_RgvList"));
        auto* grid = FindChildNamed<DbGrid>(modal, "GridRgvKopf");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->model()->rowCount(), 3);
        EXPECT_EQ(ReportSourceKind, ReportSourceTemplates);
        modal->close();
    }});
    MenuAction(QStringLiteral("Rechnungsvorlagen1Click"))();
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(boxes->count(), 0);
    // The calendars were open before and stay open.
    EXPECT_TRUE(dm().TabDefYearH->isActive());
}

TEST_F(RgvListTest, PreviewAsksForAVariantOfAnotherTypeAndPrintsTheTemplate)
{
    ReportDatabaseName = QStringLiteral("TuloDB");
    // Saves the default invoice design as the layout for form 10001, the number given to template
    // 1 below, so that template prints without asking.
    TQR_Rechnung design;
    ASSERT_TRUE(
        SaveFormLayoutFile(MandantQrfdPath + QStringLiteral("ORM10001.QFD"), LayoutDocumentOf(design)));
    QList<bool> outputs;
    QStringList printed;
    // Replaces the real output: each report is noted as preview or print and exported to a PDF
    // whose text can be searched. The flag is added first, so the files are numbered from 1.
    const ReportOutputHandler previous = SetReportOutputHandler([&](Report& report, bool preview) {
        outputs << preview;
        const QString file = home.file(QStringLiteral("vorlage%1.pdf").arg(outputs.size()));
        report.exportToPdf(file);
        printed << PdfPages(file).join(QString());
    });
    {
        Table t(MandantDataPath, QStringLiteral("RgvKopf.DB"));
        t.open();
        // Form 10001 belongs to the invoice, 20001 to the delivery note, so the same preview
        // button takes both paths.
        for (const auto& [id, form] : {std::pair{1, 10001}, std::pair{2, 20001}}) {
            ASSERT_TRUE(t.locate(QStringLiteral("R_ID"), id));
            t.edit();
            t.fieldByName(QStringLiteral("R_PrintFormNo"))->setAsInteger(form);
            t.post();
        }
    }
    TF_RgvList& w = window();
    // A variant of the delivery-note family: the picker asks, and a cancel prints nothing.
    ASSERT_TRUE(w.gotoKey(2));
    ModalScript cancel({[](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), QStringLiteral("F_SelForm"));
        static_cast<QDialog*>(modal)->reject();
    }});
    w.btnVorschau->click();
    EXPECT_EQ(cancel.remaining(), 0);
    EXPECT_TRUE(outputs.isEmpty());

    ASSERT_TRUE(w.gotoKey(1));
    w.btnVorschau->click();
    w.btnDruck->click();
    // The handler refers to local variables of this test, so the previous one has to be back in
    // place before they go.
    SetReportOutputHandler(previous);
    // One preview, then one print; the cancelled picker has added nothing.
    EXPECT_EQ(outputs, QList<bool>({true, false}));
    ASSERT_EQ(printed.size(), 2);
    // The invoice form over the template tables: its number, head text and lines.
    for (const char* text : {"V-0001", "Kopf alt", "100,00", "50,00"})
        EXPECT_TRUE(printed[0].contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(ReportSourceKind, ReportSourceTemplates);
}
