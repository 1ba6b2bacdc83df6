/*
 * Drives the staff window as a user would, through clicks, keys, drop-downs and scripted modal
 * dialogs, and then checks what arrives in the staff table. Rows are added first, then the shared
 * table is refreshed and the window is opened on it. The window, the data module's tables, the
 * user's rights, the menu registry and the queued message answers are shared state, so the tests
 * set them before the step that reads them. Where the stored value matters and not the window's
 * own view of it, a second Table on the same file is opened.
 */
#include "PersonalWindowFixture.h"
#include "core/base/DateValue.h"
#include "masterdata/MasterDataMenu.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/dialogs/Kalender.h"
#include "shell/main/MenuRegistry.h"
#include "support/ControlRoads.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace
{

// Replaces the text of an edit the way typing does. The edit must exist, since it is used without
// a null check. For a DbEdit the text goes on into the field; for a plain edit such as the search
// box the cast gives null and only the typing takes effect.
void TypeIntoPersonal(QWidget* edit, const QString& text)
{
    edit->setFocus();
    // With the old text selected, the first typed character replaces it; otherwise the new text
    // would be joined to the old.
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->selectAll();
    TypeText(edit, text);
    // Leaving the edit stores the text, as the focus would in an active window.
    if (auto* data = qobject_cast<DbEdit*>(edit))
        data->updateRecord();
}

// Reads from the row the table stands on, so the caller has to locate the wanted row first.
double StoredPersonal(Table* t, const char* field)
{
    return t->fieldByName(QString::fromLatin1(field))->asFloat();
}

} // namespace

TEST_F(PersonalWindowTest, StaffMemberWithHourlyRatesIsCreatedFoundAndDeleted)
{
    // These figures are chosen to give round hourly rates: 1600 hours a year, 10000 of overheads
    // (6.25 an hour) and 30000 + 20000 of wage costs (31.25 an hour). The lowest staff number is
    // set to 1 for the number proposal further down.
    setFirma({{"F_StundenproJahr", 1600}, {"F_Gemeinkosten", 10000}, {"F_Lohnkosten", 30000},
        {"F_LNebenkosten", 20000}, {"F_MinNrPersonal", 1}});
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "ALT"}, {"P_Name1", "Altmann"}});
    // Numbers 1 and 3 are taken, which leaves 2 as the gap for the new row.
    addRow("Personal.DB", {{"P_ID", 2}, {"P_Nr", 3}, {"P_Match", "BRAUN"}, {"P_Name1", "Braun"}});
    staff()->refresh();
    TF_Personal& w = staffWindow();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Mitarbeiter"));
    QStringList pageTitles;
    for (int i = 0; i < w.PageControl1->count(); ++i)
        pageTitles << w.PageControl1->tabText(i);
    EXPECT_EQ(pageTitles,
        (QStringList{
            "&Grunddaten", "Adresse/&Bank", "Anstell&ung", "&Lohndaten", "Lohnbere&chnung", "Di&verses"}));
    QStringList titles;
    for (int i = 0; i < w.Grid->columnCount(); ++i)
        titles << w.Grid->column(i).title;
    EXPECT_EQ(titles, (QStringList{"P.-Nr", "Suchbegriff", "Name", "Vorname", "Plz", "Ort", "Telefon"}));

    // The insert can be refused with a message box, so the box texts are printed when it fails.
    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert)) << boxTexts().toStdString();
    EXPECT_EQ(staff()->fieldByName("P_Nr")->asInteger(), 2) << "the gap is filled";
    TypeIntoPersonal(FindChildNamed<DbEdit>(&w, "DBEditP_Match"), QStringLiteral("CLAUSEN"));
    TypeIntoPersonal(FindChildNamed<DbEdit>(&w, "DBEditP_Name1"), QStringLiteral("Clausen"));
    // The page has to be the current one before typing, because Qt gives the keyboard focus only
    // to visible widgets.
    w.PageControl1->setCurrentIndex(TF_Personal::PageLohnberechnung);
    // Typed with a decimal comma and read back below as the number 12.5.
    TypeIntoPersonal(FindChildNamed<DbEdit>(&w, "DBEditP_Bruttolohn"), QStringLiteral("12,50"));
    TypeIntoPersonal(FindChildNamed<DbEdit>(&w, "DBEditP_Selbstkostenpreis"), QStringLiteral("50"));
    TypeIntoPersonal(FindChildNamed<DbEdit>(&w, "DBEditP_LohnVkPreis"), QStringLiteral("62,50"));
    FindChildNamed<DbEdit>(&w, "DBEditP_Name1")->setFocus();
    w.ActionPost->trigger();
    // Back in browse state means the row was really posted; a refused post would leave it in
    // insert state.
    ASSERT_EQ(staff()->state(), dsBrowse) << boxTexts().toStdString();
    ASSERT_EQ(staff()->recordCount(), 3);

    // The company's yearly costs per hour, the cost price and the margin from the sale price.
    staff()->first();
    // Posting may leave the table on another row, and the reads below take the current one.
    staff()->locate(QStringLiteral("P_Nr"), 2);
    // 10000 / 1600 = 6.25.
    EXPECT_NEAR(StoredPersonal(staff(), "P_Gemeinkosten"), 6.25, 1e-9);
    // Both wage cost figures of the company go into this rate: (30000 + 20000) / 1600 = 31.25.
    EXPECT_NEAR(StoredPersonal(staff(), "P_LNebenkosten"), 31.25, 1e-9);
    // Gross wage plus both hourly rates: 12.5 + 31.25 + 6.25 = 50.
    EXPECT_NEAR(StoredPersonal(staff(), "P_Einstandspreis"), 50.0, 1e-9);
    EXPECT_NEAR(StoredPersonal(staff(), "P_Selbstkostenpreis"), 50.0, 1e-9);
    EXPECT_NEAR(StoredPersonal(staff(), "P_LohnVkPreis"), 62.5, 1e-9);
    // The margin is an amount and not a percentage: 62.5 - 50 = 12.5, where a percentage would be
    // 25.
    EXPECT_NEAR(StoredPersonal(staff(), "P_Gewinnaufschlag"), 12.5, 1e-9);

    // Found by the search box on each sorted column.
    struct SearchCase {
        const char* field;
        const char* text;
    };
    // The beginning of the value is enough and case does not matter: "cl" finds CLAUSEN and "clau"
    // finds Clausen. The number 2 is looked up in the number column.
    const SearchCase cases[] = {{"P_Nr", "2"}, {"P_Match", "cl"}, {"P_Name1", "clau"}};
    for (const SearchCase& c : cases) {
        // The search box looks in the sorted column, so the title is clicked before the text is
        // typed.
        ClickFieldTitle(w.Grid, QString::fromLatin1(c.field));
        // Leaves the row the previous case found, so that an old hit does not pass for a new one.
        staff()->first();
        w.EditSearch->clear();
        TypeIntoPersonal(w.EditSearch, QString::fromLatin1(c.text));
        EXPECT_EQ(staff()->fieldByName("P_Match")->asString(), QStringLiteral("CLAUSEN")) << c.field;
    }

    // Deleted after the question; Nein keeps the row.
    boxes->clear();
    // The answer has to be queued before the key press, because the question is asked and answered
    // inside it.
    boxes->enqueue(MessageAnswer::No);
    w.Grid->setFocus();
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(staff()->recordCount(), 3);
    boxes->enqueue(MessageAnswer::Yes);
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    // One question for each key press, the refused one included.
    EXPECT_EQ(boxes->texts(),
        (QStringList{"Möchten Sie den Datensatz löschen?", "Möchten Sie den Datensatz löschen?"}));
    EXPECT_EQ(staff()->recordCount(), 2);
    EXPECT_FALSE(staff()->locate(QStringLiteral("P_Match"), QStringLiteral("CLAUSEN")));
}

TEST_F(PersonalWindowTest, NumberProposalAsksBeforeReplacingASetNumber)
{
    // 7 is the only number in use, so the lowest free one is 1 and a proposal is easy to tell from
    // the old value.
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 7}, {"P_Match", "ERSTE"}});
    staff()->refresh();
    TF_Personal& w = staffWindow();
    staff()->first();
    boxes->enqueue(MessageAnswer::No);
    DoubleClickMiddle(w.DBEditPNr);
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie die Personalnummer wirklich ändern?"});
    // After Nein the row is not even put into edit state.
    EXPECT_EQ(staff()->state(), dsBrowse);
    boxes->enqueue(MessageAnswer::Yes);
    DoubleClickMiddle(w.DBEditPNr);
    // The proposal is read from the row while it is still being edited; nothing has been posted.
    EXPECT_EQ(staff()->fieldByName("P_Nr")->asInteger(), 1);
    // Drops the open edit so that the window is not closed over a changed row.
    w.ActionCancel->trigger();
}

TEST_F(PersonalWindowTest, TimeKindDefaultsGoToTheirSlotsAndOddSlotsToTheFirst)
{
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "ERSTE"}});
    struct Kind {
        int id;
        QVariant slot;
        int kostart;
    };
    // Slots 2 and 8 have their own fields, and the cost types 202 and 808 repeat the slot digit to
    // make a mix-up visible. Slots 0, 9 and null have none, so 100, 900 and 111 all go to
    // P_Kostart1, one after the other.
    const Kind kinds[] = {{1, 2, 202}, {2, 8, 808}, {3, 0, 100}, {4, 9, 900}, {5, QVariant(), 111}};
    {
        // Only these time kinds, not the new client's.
        Table zeitart(QStringLiteral("TuloDB"), QStringLiteral("Zeitart.db"));
        zeitart.open();
        // Each delete leaves the table on a remaining row, so the loop runs until none is left.
        while (!zeitart.isEmpty())
            zeitart.deleteRecord();
    }
    for (const Kind& k : kinds)
        addRow("Zeitart.db", {{"ZA_ID", k.id}, {"ZA_Type", k.slot}, {"ZA_Kostart", k.kostart}});
    staff()->refresh();
    TF_Personal& w = staffWindow();
    staff()->first();
    // Closed on purpose: the action has to open the table by itself and put it back in the state
    // it found.
    dm().TabZeitart->close();
    FindChildNamed<QAction>(&w, "Vorgabenbernehmen1")->trigger();
    ASSERT_EQ(staff()->state(), dsBrowse) << boxTexts().toStdString();
    EXPECT_FALSE(dm().TabZeitart->isActive()) << "closed again as it was";
    // A table of its own sees what was stored, independent of the row held by the window's table.
    Table check(QStringLiteral("TuloDB"), QStringLiteral("Personal.DB"));
    check.open();
    ASSERT_TRUE(check.locate(QStringLiteral("P_ID"), 1));
    EXPECT_EQ(check.fieldByName("P_Kostart2")->asInteger(), 202);
    EXPECT_EQ(check.fieldByName("P_Kostart8")->asInteger(), 808);
    EXPECT_EQ(check.fieldByName("P_Kostart1")->asInteger(), 111)
        << "slots 0, 9 and none share the first; the last wins";
    // The array counts from 0 and the slots from 1, so index 1 is the edit of slot 2.
    EXPECT_EQ(w.DBEdKostart[1]->property("Tag").toInt(), 2);
}

TEST_F(PersonalWindowTest, RightsAreRefusedAndShapeTheWindow)
{
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "ERSTE"}});
    staff()->refresh();
    // The menu registry outlives a single test, so it is emptied before the real actions are
    // registered and again at the end.
    ClearMenuActions();
    RegisterMasterDataMenuActions();
    ASSERT_TRUE(HasMenuAction(QStringLiteral("btnPersonalClick")));

    // No view right: refused before the window shows.
    CurrentUser.rights[6] = RightChange | RightPrint | RightCreate | RightDelete;
    // All rights but the one to view are set, so the refusal can only come from that one.
    MenuAction(QStringLiteral("btnPersonalClick"))();
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung für diese Funktion."});
    // Both forms of "not there" count: the window was never made, or it exists and is hidden.
    EXPECT_TRUE(F_Personal.isNull() || !F_Personal->isVisible()) << "no window";

    // View only: no print, no documents, no delete, read-only while active, no new row.
    CurrentUser.rights[6] = RightView;
    CurrentUser.rights[7] = 0;
    boxes->clear();
    MenuAction(QStringLiteral("btnPersonalClick"))();
    ASSERT_FALSE(F_Personal.isNull());
    TF_Personal& w = *F_Personal;
    // Called by hand, as in staffWindow(), so that the rights are applied without depending on the
    // window system to activate the window.
    w.FormActivate();
    EXPECT_FALSE(w.sbtnPrint->isVisibleTo(&w));
    // Preview stays on offer with the view right alone; only the print button depends on the print
    // right.
    EXPECT_TRUE(w.sbtnPreview->isVisibleTo(&w));
    EXPECT_FALSE(w.sBtnDoku->isVisibleTo(&w));
    EXPECT_FALSE(w.DBNavigator->isButtonVisible(DbNavigator::Delete));
    // The lock sits on the data module's shared table and not on the window, which is why it has
    // to follow the window's activation.
    EXPECT_TRUE(staff()->isReadOnly());
    w.FormDeactivate();
    EXPECT_FALSE(staff()->isReadOnly()) << "other parts of the program write the table meanwhile";
    w.FormActivate();
    // The key is a second road to deleting besides the navigator button hidden above, and it has
    // to check the right itself.
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung zum Löschen der Daten."});
    EXPECT_EQ(staff()->recordCount(), 1);
    // Lifts the read-only lock, so the refusal of the insert below comes from the check of the
    // right and not from a locked table.
    w.FormDeactivate();
    boxes->clear();
    w.DBNavigator->btnClick(DbNavigator::Insert);
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung zum Neuanlegen von Datensätzen."});
    EXPECT_EQ(staff()->state(), dsBrowse);
    EXPECT_EQ(staff()->recordCount(), 1);
    ClearMenuActions();
}

TEST_F(PersonalWindowTest, DocumentsButtonOpensTheStaffRegister)
{
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "ERSTE"}});
    staff()->refresh();
    ClearMenuActions();
    int opened = 0;
    // The button runs whatever action is registered under this name, so a counter can stand in for
    // the documents window.
    RegisterMenuAction(QStringLiteral("PersonalDokumenteClick"), [&] { ++opened; });
    TF_Personal& w = staffWindow();
    ASSERT_TRUE(w.sBtnDoku->isVisibleTo(&w));
    w.sBtnDoku->click();
    EXPECT_EQ(opened, 1);
    // The action holds a reference to the local counter and must be gone before the test returns.
    ClearMenuActions();
}

TEST_F(PersonalWindowTest, ChoiceBoxesWriteTheirTextAndChildrenAsANumber)
{
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "ERSTE"}, {"P_Kinder", 1.5}});
    staff()->refresh();
    TF_Personal& w = staffWindow();
    staff()->first();
    auto* children = FindChildNamed<QComboBox>(&w, "DBCbP_Kinder");
    // The stored 1.5 is shown with a decimal comma.
    EXPECT_EQ(children->currentText(), QStringLiteral("1,5"));
    EXPECT_EQ(children->itemText(children->count() - 1), QStringLiteral("12"));
    // The entry at index 5 stands for 2.5, so the text with its comma has to be turned back into a
    // number when it is stored.
    ChooseInDropDown(children, children->itemText(5));
    auto* job = FindChildNamed<QComboBox>(&w, "DBCbP_Job");
    ChooseInDropDown(job, QStringLiteral("Hausmeister"));
    w.ActionPost->trigger();
    ASSERT_EQ(staff()->state(), dsBrowse) << boxTexts().toStdString();
    EXPECT_DOUBLE_EQ(staff()->fieldByName("P_Kinder")->asFloat(), 2.5);
    EXPECT_EQ(staff()->fieldByName("P_Job")->asString(), QStringLiteral("Hausmeister"));
}

TEST_F(PersonalWindowTest, ListPrintsEveryStaffMember)
{
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Name1", "Zander"}, {"P_Vorname", "Anna"}});
    addRow("Personal.DB", {{"P_ID", 2}, {"P_Nr", 2}, {"P_Name1", "Becker"}, {"P_Vorname", "Bernd"}});
    // Makes the list form known under its number, so that the choice dialog has a variant to
    // offer.
    AddListFormVariant(20001, CreateTQRPersList01);
    staff()->refresh();
    TF_Personal& w = staffWindow();
    // The script must exist before the click: the click does not return until the modal dialog is
    // closed, and the script is what closes it.
    ModalScript cancel({[](QWidget* modal) { modal->close(); }});
    w.sbtnPreview->click();
    EXPECT_EQ(outputs, 0) << "a cancelled choice prints nothing";

    ModalScript choose({ChooseFirstListVariant()});
    w.sbtnPreview->click();
    ASSERT_EQ(outputs, 1);
    // The pages are joined, so it does not matter on which page a name is printed.
    const QString text = pages.join(QString());
    for (const char* name : {"Zander", "Anna", "Becker", "Bernd"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(name))) << name << text.toStdString();
    EXPECT_EQ(boxes->count(), 0) << boxTexts().toStdString();
}

TEST_F(PersonalWindowTest, ScrollingWritesTheHourlyRatesOnlyForAUserWhoMayChangeThem)
{
    setFirma({{"F_StundenproJahr", 1600}, {"F_Gemeinkosten", 10000}, {"F_Lohnkosten", 30000},
        {"F_LNebenkosten", 20000}});
    struct Case {
        quint8 rights;
        double expectedCostPrice;
    };
    // Without the change right the stored 10.0 stays. With it, the cost price is worked out again
    // as 10 + 31.25 + 6.25 = 47.5.
    const Case cases[] = {{RightView, 10.0}, {RightView | RightChange, 47.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.rights));
        {
            // The second case starts from fresh rows, because the first may have left changed ones
            // behind.
            Table stale(QStringLiteral("TuloDB"), QStringLiteral("Personal.DB"));
            stale.open();
            while (!stale.isEmpty())
                stale.deleteRecord();
        }
        // The stored cost price of 10.0 differs from the calculated 47.5 on purpose, so that a
        // write can be seen.
        addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Bruttolohn", 10.0}, {"P_Einstandspreis", 10.0}});
        addRow("Personal.DB", {{"P_ID", 2}, {"P_Nr", 2}, {"P_Bruttolohn", 10.0}, {"P_Einstandspreis", 10.0}});
        staff()->refresh();
        // Set before the window is opened, since activation applies the rights to the window and
        // the table.
        CurrentUser.rights[6] = c.rights;
        TF_Personal& w = staffWindow();
        staff()->first();
        // Moves onto the row with P_ID 2, which is the one checked below.
        staff()->next();
        EXPECT_EQ(staff()->state(), dsBrowse) << "a scroll never leaves the row in edit state";
        Table check(QStringLiteral("TuloDB"), QStringLiteral("Personal.DB"));
        check.open();
        ASSERT_TRUE(check.locate(QStringLiteral("P_ID"), 2));
        EXPECT_NEAR(check.fieldByName("P_Einstandspreis")->asFloat(), c.expectedCostPrice, 1e-9);
        EXPECT_EQ(boxes->count(), 0) << boxTexts().toStdString();
        // Deactivating takes the read-only lock of the view-only case off the shared table;
        // freeing the window lets the next case start with a new one.
        w.FormDeactivate();
        FreePersonalForm();
    }
}

TEST_F(PersonalWindowTest, BankCodeAndNameFillEachOther)
{
    addRow("Banken.DB", {{"BankName", "Volksbank Nord"}, {"BankBLZ", "20090000"}});
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "ERSTE"}});
    staff()->refresh();
    TF_Personal& w = staffWindow();
    staff()->first();
    w.PageControl1->setCurrentIndex(TF_Personal::PageAdresse);
    ASSERT_TRUE(dm().TabBanken->isActive());
    // The bank table is already open at this point and needs a refresh to show the added bank.
    dm().TabBanken->refresh();
    // Only the bank code is chosen; the name has to follow from the same row of the bank table.
    ChooseInDropDown(w.DBLuCbPBankBlz, QStringLiteral("20090000"));
    EXPECT_EQ(staff()->fieldByName("P_BankBlz")->asString(), QStringLiteral("20090000"));
    EXPECT_EQ(staff()->fieldByName("P_Bankname")->asString(), QStringLiteral("Volksbank Nord"));
    w.ActionPost->trigger();
    ASSERT_EQ(staff()->state(), dsBrowse) << boxTexts().toStdString();

    // The right button opens the new-entry menu; without the change right it stays shut.
    RightClickAt(w.DBLuCbPBankname, QPoint(4, 4));
    // The menu may open only after further events have run, so the test waits for it up to a
    // limit.
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.PopupBanken->isVisible(); }, kLoopHangMs));
    w.PopupBanken->close();
    CurrentUser.rights[6] = RightView;
    // The changed right takes effect with the next activation.
    w.FormActivate();
    RightClickAt(w.DBLuCbPBankname, QPoint(4, 4));
    EXPECT_FALSE(w.PopupBanken->isVisible());
    w.FormDeactivate();
}

TEST_F(PersonalWindowTest, DateEditsOpenTheCalendarOfTheirDate)
{
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "ERSTE"}});
    staff()->refresh();
    TF_Personal& w = staffWindow();
    staff()->first();
    struct Case {
        const char* edit;
        const char* field;
        bool altK;
    };
    // The edits for the name at birth and the place of birth open the calendar too, and the date
    // goes into the date field beside them and not into the edit itself. Double click and Alt+K
    // are spread over the cases.
    const Case cases[]
        = {{"DBEditPGeburtsDatum", "P_Geburtsdatum", false}, {"DBEditP_GebName", "P_Geburtsdatum", true},
            {"DBEditP_GebOrt", "P_Geburtsdatum", false}, {"DBEditPEhefrauGebdat", "P_EhefrauGebDat", true},
            {"DBEditP_EhefrauGebOrt", "P_EhefrauGebDat", false}, {"DBEditPEintritt", "P_Eintritt", false}};
    CreateKalenderForm();
    int day = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        auto* edit = FindChildNamed<DbEdit>(&w, c.edit);
        // A new day for each case, 1 to 6 February 2001. Three edits share P_Geburtsdatum, so a
        // date left by the case before would be noticed.
        const QDate chosen(2001, 2, day++);
        ModalScript pick({[chosen](QWidget* modal) {
            ASSERT_EQ(modal, F_Kalender);
            F_Kalender->SetDate(DateValueFromDate(chosen));
            F_Kalender->BitBtn1->click();
        }});
        if (c.altK)
            QTest::keyClick(edit, Qt::Key_K, Qt::AltModifier);
        else
            DoubleClickMiddle(edit);
        // Nothing remaining proves that the calendar really opened and the script ran.
        EXPECT_EQ(pick.remaining(), 0);
        EXPECT_EQ(staff()->fieldByName(QString::fromLatin1(c.field))->asDate(), chosen);
    }
    FreeKalenderForm();
    w.ActionPost->trigger();
    EXPECT_EQ(staff()->state(), dsBrowse) << boxTexts().toStdString();
}

// The calendar is made once over the main window. Opened with Alt+K in "Eintritt" and left with
// Return or Esc, it gives the keyboard back to "Eintritt" in the staff window, not to the main
// window's buttons.
TEST_F(PersonalWindowTest, TheCalendarGivesTheKeyboardBackToItsDateField)
{
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "ERSTE"}});
    staff()->refresh();
    QWidget mainWindow;
    mainWindow.setObjectName("F_TuloMain");
    mainWindow.show();
    // Made by hand to give it the main window as parent, which is the situation under test.
    F_Kalender = new TF_Kalender(&mainWindow);
    TF_Personal& w = staffWindow();
    staff()->first();
    auto* edit = FindChildNamed<DbEdit>(&w, "DBEditPEintritt");
    // The edit can take the focus only when its page is showing, so the page that contains it is
    // looked up.
    for (int page = 0; page < w.PageControl1->count(); ++page)
        if (w.PageControl1->widget(page)->isAncestorOf(edit))
            w.PageControl1->setCurrentIndex(page);
    // QApplication::focusWidget() gives a widget only while a window of the application is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    struct Case {
        const char* name;
        Qt::Key key;
        QDate stored;
    };
    // Both cases expect the same date: Return stores 1 April 2003, and Esc must leave it there.
    const Case cases[]
        = {{"Return", Qt::Key_Return, QDate(2003, 4, 1)}, {"Esc", Qt::Key_Escape, QDate(2003, 4, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript pick({[&c](QWidget* modal) {
            ASSERT_EQ(modal, F_Kalender);
            // Before Esc the calendar is set to 1 January 1999, so a date taken over by mistake
            // would show in the field.
            F_Kalender->SetDate(DateValueFromDate(c.key == Qt::Key_Return ? c.stored : QDate(1999, 1, 1)));
            QTest::keyClick(F_Kalender, c.key);
        }});
        QTest::keyClick(edit, Qt::Key_K, Qt::AltModifier);
        EXPECT_EQ(pick.remaining(), 0);
        // Windows are activated through events, so the change back is waited for before the focus
        // is checked.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }, kLoopHangMs))
            << (QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->objectName())
                                             : "none");
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(staff()->fieldByName("P_Eintritt")->asDate(), c.stored);
    }
    // Freed while its parent, a local of this test, is still alive.
    FreeKalenderForm();
    w.ActionPost->trigger();
    EXPECT_EQ(staff()->state(), dsBrowse) << boxTexts().toStdString();
}

TEST_F(PersonalWindowTest, CostTypeOfATimeKindComesFromThePickerAndIsStored)
{
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "ERSTE"}, {"P_Kostart3", 0}});
    addRow("Kostart.DB", {{"A_ID", 907}, {"A_Nr", 907}, {"A_Text", "Glasreinigung"}});
    staff()->refresh();
    TF_Personal& w = staffWindow();
    staff()->first();
    {
        ModalScript pick({[](QWidget* dlg) {
            // The picker works on its own data set, reached through its data source; the row it
            // stands on when OK is clicked is the choice.
            Table* t = FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
            ASSERT_TRUE(t->locate(QStringLiteral("A_Nr"), 907));
            FindChildNamed<QPushButton>(dlg, "btnOK")->click();
        }});
        // Index 2 is the edit of slot 3, and so of P_Kostart3.
        DoubleClickMiddle(w.DBEdKostart[2]);
        EXPECT_EQ(pick.remaining(), 0);
    }
    // No ActionPost is triggered here; choosing a cost type posts the row by itself.
    EXPECT_EQ(staff()->state(), dsBrowse) << "posted at once";
    EXPECT_EQ(staff()->fieldByName("P_Kostart3")->asInteger(), 907);
    // The edit shows the text of the cost type, while the field holds its number.
    EXPECT_EQ(w.DBEdKostart[2]->text(), QStringLiteral("Glasreinigung"));

    // A cancelled picker writes nothing.
    {
        ModalScript cancel({[](QWidget* dlg) { FindChildNamed<QPushButton>(dlg, "btnCancel")->click(); }});
        // Alt+W is the keyboard's road to the same picker, tried on slot 5.
        QTest::keyClick(w.DBEdKostart[4], Qt::Key_W, Qt::AltModifier);
    }
    EXPECT_EQ(staff()->state(), dsBrowse);
    // Null and 0 both mean that no cost type is set.
    EXPECT_TRUE(
        staff()->fieldByName("P_Kostart5")->isNull() || staff()->fieldByName("P_Kostart5")->asInteger() == 0);
}

TEST_F(PersonalWindowTest, WageCalculationEditsLineUpAtFullHeight)
{
    TF_Personal& w = staffWindow();
    w.PageControl1->setCurrentIndex(TF_Personal::PageLohnberechnung);
    // Lets the pending layout run, since positions and heights are not settled right after the
    // page change.
    QApplication::processEvents();
    const auto* first = FindChildNamed<DbEdit>(&w, "DBEditP_StundenProTag");
    ASSERT_NE(first, nullptr);
    for (const char* name :
        {"DBEditP_StundenProMonat", "DBEditP_StundenWocheMax", "DBEditP_StundenMonatMax",
            "DBEditP_Bruttolohn", "DBEditP_LNebenkosten", "DBEditP_Gemeinkosten", "DBEditP_Einstandspreis"}) {
        SCOPED_TRACE(name);
        const auto* edit = FindChildNamed<DbEdit>(&w, name);
        ASSERT_NE(edit, nullptr);
        // x() is relative to the parent widget and is compared with that of the first edit.
        EXPECT_EQ(edit->x(), first->x());
        // An edit lower than its size hint would cut off its text.
        EXPECT_GE(edit->height(), edit->sizeHint().height());
    }
}
