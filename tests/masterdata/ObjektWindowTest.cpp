/*
 * Drives the object window through its own controls and checks both what it shows and what ends up
 * in the tables. The tests add rows, refresh the data module's object table so it sees them, and
 * then open the window through the fixture. From there they click, type and trigger actions.
 * Message boxes take their answers from a queue, and dialogs are handled by scripts, so both have
 * to be set up before the call that brings them up. Results are read either from the shared table
 * behind the window, which has its cursor, filter and edit state, or from a separately opened
 * table that shows what was stored.
 */
#include "ListVariantSteps.h"
#include "ObjektWindowFixture.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/rules/RulesObjekt.h"
#include "masterdata/MasterDataMenu.h"
#include "masterdata/objects/ObjTaetigPage.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/FormPlacement.h"
#include "printforms/registry/SelForm.h"
#include "shell/main/MenuRegistry.h"
#include "support/ControlRoads.h"
#include "support/ModalScript.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

namespace
{

// The values of one field over the rows of a table whose key field holds the value.
QVariantList ObjektColumn(const char* tableName, const char* field)
{
    // A Table of its own leaves the cursor of the data module's table, which the window works on,
    // where it is.
    Table t(QStringLiteral("TuloDB"), QString::fromLatin1(tableName));
    t.open();
    QVariantList values;
    for (t.first(); !t.eof(); t.next())
        values << t.fieldByName(QString::fromLatin1(field))->asInteger();
    // Sorting makes the result independent of the order of the rows, so the expected lists are
    // written in ascending order. Duplicates stay in, which lets a test count the rows per number,
    // as in 1, 1, 1, 6.
    std::sort(values.begin(), values.end(),
        [](const QVariant& a, const QVariant& b) { return a.toInt() < b.toInt(); });
    return values;
}

// Counts through a freshly opened table, so a new row that the window has begun but not posted is
// not included.
int ObjektRowCount(const char* tableName)
{
    Table t(QStringLiteral("TuloDB"), QString::fromLatin1(tableName));
    t.open();
    return t.recordCount();
}

void ObjektTypeInto(QWidget* edit, const QString& text)
{
    edit->setFocus();
    TypeText(edit, text);
}

// The record picker on the row whose key holds the value, then OK (or cancel).
ModalScript::Step ObjektPick(const char* keyField, int value, bool ok = true)
{
    // The step runs later, when the dialog is up, so it copies its arguments. Of keyField only the
    // pointer is copied: the text has to outlive the script, as a string literal does.
    return [=](QWidget* dlg) {
        Table* t = FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
        // The dialog takes the row its table stands on, so locating the key is the selection. A
        // missing key is reported without leaving the step, so the button is still clicked and the
        // modal dialog ends.
        EXPECT_TRUE(t->locate(QString::fromLatin1(keyField), value));
        FindChildNamed<QPushButton>(dlg, ok ? "btnOK" : "btnCancel")->click();
    };
}

} // namespace

TEST_F(ObjektWindowTest, ObjectIsCreatedForACustomerAndFoundBySearch)
{
    // K_ID and K_Nr differ on purpose: the 10 expected in O_Kunde further down shows that the
    // customer's number is stored and not the record's ID.
    addRow(QStringLiteral("Kunden.DB"), {{"K_ID", 1}, {"K_Nr", 10}, {"K_Match", "MEIER"}});
    addObjekt(1, 1, "ALTBAU", 0);
    addObjekt(2, 2, "BÜRO", 0);
    // The rows were added past the data module's table, so it is refreshed before the window shows
    // it.
    objekte()->refresh();
    TF_Objekt& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Objekte"));
    EXPECT_EQ(w.PageControl1->tabText(TF_Objekt::PageTaetigkeit), QStringLiteral("T&ätigkeit"));
    EXPECT_EQ(w.PageControl1->widget(TF_Objekt::PageTaetigkeit), static_cast<QWidget*>(w.TsTaetigkeit));

    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert)) << boxes->texts().join(u'|').toStdString();
    // Numbers 1 and 2 are taken, which leaves 3. The renumbering test covers the gap: with 5 alone
    // in use, the number given is 1.
    EXPECT_EQ(current("O_Nr"), QStringLiteral("3")) << "the lowest free number";
    {
        // The script has to exist before the double click, because the dialog runs its modal loop
        // inside that call. The block ends the script's life once the customer is picked.
        ModalScript pick({ObjektPick("K_Nr", 10)});
        DoubleClickMiddle(FindChildNamed<DbEdit>(&w, "DBEditOKunde"));
    }
    EXPECT_EQ(current("O_Kunde"), QStringLiteral("10"));
    ObjektTypeInto(FindChildNamed<DbEdit>(&w, "DBEditO_Match"), QStringLiteral("ZENTRUM"));
    ObjektTypeInto(FindChildNamed<DbEdit>(&w, "DBEditO_Name1"), QStringLiteral("Einkaufszentrum"));
    w.ActionPost->trigger();
    EXPECT_EQ(objekte()->state(), dsBrowse) << boxes->texts().join(u'|').toStdString();
    ASSERT_EQ(ObjektRowCount("Objekte.DB"), 3);
    // The search key is not a field typed here. It belongs to customer 10 and shows that the
    // object's customer number leads to the right record.
    EXPECT_EQ(FindChildNamed<DbEdit>(&w, "DBEditKMatch")->text(), QStringLiteral("MEIER"));

    // Found by the search box in the order of the search-key column.
    ClickFieldTitle(w.Grid, QStringLiteral("O_Match"));
    // The new object is still current after posting. Going back to the first row, ALTBAU in this
    // order, means that only a working search can reach number 3. The lower-case "zen" also shows
    // that case does not matter.
    objekte()->first();
    ObjektTypeInto(w.EditSearch, QStringLiteral("zen"));
    EXPECT_EQ(current("O_Nr"), QStringLiteral("3"));
    EXPECT_EQ(w.findChild<QLabel*>("lbSort")->text(), QStringLiteral("O_Match"));

    // Picking the customer already assigned leaves the row alone.
    ModalScript same({ObjektPick("K_Nr", 10)});
    // The same customer is picked again. A table still in browse state shows that no edit was
    // started, so there is nothing to post or cancel.
    w.SelectKunden();
    EXPECT_EQ(objekte()->state(), dsBrowse);
}

TEST_F(ObjektWindowTest, RenumberingCarriesServicesAndDayListsButNotDocuments)
{
    // The object's ID is 1 and its number 5. The dependent rows below refer to it by the number,
    // which is why a new number has to be carried into them.
    addObjekt(1, 5, "HAUS", 0);
    for (int i = 1; i <= 3; ++i)
        addRow(QStringLiteral("ObjTaet.db"), {{"TS_ID", i}, {"TS_Objekt", 5}, {"TS_Taetigkeit", i}});
    // This row belongs to object 6 and serves as the control: renumbering object 5 must leave it
    // alone.
    addRow(QStringLiteral("ObjTaet.db"), {{"TS_ID", 4}, {"TS_Objekt", 6}, {"TS_Taetigkeit", 1}});
    for (int i = 1; i <= 2; ++i) {
        addRow(QStringLiteral("TglObj.DB"), {{"A_TOID", i}, {"A_ObjektNr", 5}});
        addRow(QStringLiteral("TglTaet.DB"), {{"A_TOTID", i}, {"A_ObjNr", 5}});
    }
    addRow(QStringLiteral("OpKopf.DB"), {{"R_ID", 1}, {"R_Nr", "R-1"}, {"R_ObjektNr", 5}});
    objekte()->refresh();
    TF_Objekt& w = window();

    // No to the window's warning: nothing changes.
    boxes->enqueue({MessageAnswer::No});
    DoubleClickMiddle(w.DBEditONr);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->texts().at(0).startsWith(QStringLiteral("ACHTUNG!!!! Sie sind im Begriff")));
    EXPECT_TRUE(
        boxes->texts().at(0).endsWith(QStringLiteral("Möchten Sie die Objektnummer wirklich ändern?")));
    EXPECT_EQ(current("O_Nr"), QStringLiteral("5"));
    EXPECT_EQ(objekte()->state(), dsBrowse);

    boxes->clear();
    // Both answers are queued ahead, since the boxes appear inside the double click and the post,
    // where the test cannot step in.
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::Yes});
    DoubleClickMiddle(w.DBEditONr);
    w.ActionPost->trigger();
    EXPECT_EQ(objekte()->state(), dsBrowse) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(current("O_Nr"), QStringLiteral("1"));
    // The column held 5, 5, 5, 6 before. The three rows of the renumbered object now hold 1 and
    // the row of object 6 is unchanged.
    EXPECT_EQ(ObjektColumn("ObjTaet.db", "TS_Objekt"), (QVariantList{1, 1, 1, 6}));
    EXPECT_EQ(ObjektColumn("TglObj.DB", "A_ObjektNr"), (QVariantList{1, 1}));
    EXPECT_EQ(ObjektColumn("TglTaet.DB", "A_ObjNr"), (QVariantList{1, 1}));
    EXPECT_EQ(ObjektColumn("OpKopf.DB", "R_ObjektNr"), (QVariantList{5})) << "documents keep their number";
    // The services page's table follows the new number.
    EXPECT_EQ(dm().TabObjTaetig->recordCount(), 3);
}

TEST_F(ObjektWindowTest, DeletingAsksAndTakesTheObjectsRowsAlong)
{
    addObjekt(1, 1, "ERSTES", 0);
    addObjekt(2, 2, "ZWEITES", 0);
    // One service and one tenant belong to object 1, one service to object 2. A full delete
    // therefore leaves one service and no tenant.
    addRow(QStringLiteral("ObjTaet.db"), {{"TS_ID", 1}, {"TS_Objekt", 1}, {"TS_Taetigkeit", 1}});
    addRow(QStringLiteral("OMieter.DB"), {{"OM_ID", 1}, {"OM_ONr", 1}, {"OM_Name", "Mieter A"}});
    addRow(QStringLiteral("ObjTaet.db"), {{"TS_ID", 2}, {"TS_Objekt", 2}, {"TS_Taetigkeit", 1}});
    objekte()->refresh();
    TF_Objekt& w = window();
    objekte()->first();

    // The answers are given in the order in which the boxes ask. The two counts are the rows
    // stored after the attempt.
    struct Case {
        const char* name;
        QList<MessageAnswer> answers;
        int objectsLeft;
        int servicesLeft;
    };
    // The cases run on the same data, so their order matters: the two refusals have to leave both
    // objects and both services in place, and the deletion comes last.
    const Case cases[] = {
        {"No to the confirmation", {MessageAnswer::No}, 2, 2},
        {"No to the dependent rows", {MessageAnswer::Yes, MessageAnswer::No}, 2, 2},
        {"Yes to both", {MessageAnswer::Yes, MessageAnswer::Yes}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing makes the first text below the one from this attempt and not from the case
        // before.
        boxes->clear();
        for (MessageAnswer a : c.answers)
            boxes->enqueue(a);
        w.DBNavigator->btnClick(DbNavigator::Delete);
        // With no box shown, value(0) gives an empty string, so the comparison fails normally
        // instead of reading past the end of the list.
        EXPECT_EQ(boxes->texts().value(0), QStringLiteral("Möchten Sie den Datensatz löschen?"));
        EXPECT_EQ(ObjektRowCount("Objekte.DB"), c.objectsLeft);
        EXPECT_EQ(ObjektRowCount("ObjTaet.db"), c.servicesLeft);
    }
    EXPECT_EQ(ObjektRowCount("OMieter.DB"), 0);
    // Object 2 is the current row once object 1 is gone, so the window has a valid record to stand
    // on.
    EXPECT_EQ(current("O_Match"), QStringLiteral("ZWEITES"));
}

TEST_F(ObjektWindowTest, ListPrintsTheActiveObjectsInTheWindowsOrder)
{
    addRow(QStringLiteral("Kunden.DB"), {{"K_ID", 1}, {"K_Nr", 10}, {"K_Match", "MEIER"}});
    // The rows go in as CÄSARHOF, ANTONSTIFT, BERTAHAUS with the numbers 3, 1, 2. A list by number
    // has to print ANTONSTIFT, BERTAHAUS, CÄSARHOF, so the order in which they were added cannot
    // pass for it.
    addObjekt(1, 3, "CÄSARHOF", 10);
    addObjekt(2, 1, "ANTONSTIFT", 0);
    addObjekt(3, 2, "BERTAHAUS", 0);
    addObjekt(4, 4, "STILLGELEGT", 0, false);
    // The print asks for a list variant, so one has to be registered before the button is used.
    addVariant(15001, CreateTQRObjList01);
    objekte()->refresh();
    TF_Objekt& w = window();
    // A click on the column title sets the window's order, which the print is expected to take
    // over.
    ClickFieldTitle(w.Grid, QStringLiteral("O_Nr"));
    ModalScript choose({ChooseFirstListVariant()});
    w.sbtnPrintClick(1);
    ASSERT_EQ(outputs, 1);
    // The pages are joined so that the position of a name in the text can be compared even if the
    // list runs over more than one page.
    const QString text = pages.join(QString());
    // MEIER is not stored in an object row. It gets into the list by way of customer number 10 on
    // CÄSARHOF.
    for (const char* name : {"ANTONSTIFT", "BERTAHAUS", "CÄSARHOF", "MEIER"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("STILLGELEGT"))) << "only active objects are listed";
    EXPECT_LT(text.indexOf("ANTONSTIFT"), text.indexOf("BERTAHAUS"));
    EXPECT_LT(text.indexOf("BERTAHAUS"), text.indexOf(QString::fromUtf8("CÄSARHOF")));

    // A cancelled choice prints nothing.
    ModalScript cancel({[](QWidget* modal) { qobject_cast<TF_SelForm*>(modal)->reject(); }});
    w.sbtnPrintClick(0);
    // The count is still the 1 from the first print, so the cancelled run added no output.
    EXPECT_EQ(outputs, 1);
}

TEST_F(ObjektWindowTest, OnlyActiveObjectsAreShownWhileTheFilterIsTicked)
{
    addObjekt(1, 1, "AKTIV", 0);
    addObjekt(2, 2, "INAKTIV", 0, false);
    objekte()->refresh();
    TF_Objekt& w = window();
    // The box is ticked when the window opens, so one of the two objects is hidden from the start.
    // The record count follows the filter, and the second click shows that it can be set again as
    // well as lifted.
    EXPECT_TRUE(w.cbFilter->isChecked());
    EXPECT_EQ(objekte()->recordCount(), 1);
    w.cbFilter->click();
    EXPECT_EQ(objekte()->recordCount(), 2);
    w.cbFilter->click();
    EXPECT_EQ(objekte()->recordCount(), 1);
}

TEST_F(ObjektWindowTest, AddressTakeOverKeepsTheSearchKeyAndStaysUnposted)
{
    addRow(QStringLiteral("Kunden.DB"),
        {{"K_ID", 7}, {"K_Nr", 10}, {"K_Match", "MEIER"}, {"K_Name1", "Meier GmbH"},
            {"K_Strasse", "Hauptstr. 1"}, {"K_Plz", "10115"}, {"K_Ort", "Berlin"}});
    // Customer number 0 stands for an object without a customer. It gives the refusal below, while
    // object 2 refers to customer 10 and serves the cases that succeed.
    addObjekt(1, 1, "OHNEKUNDE", 0);
    addObjekt(2, 2, "MITKUNDE", 10);
    objekte()->refresh();
    TF_Objekt& w = window();

    objekte()->locate(QStringLiteral("O_Nr"), 1);
    FindChildNamed<QPushButton>(&w, "btnGetKundenAdr")->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Dem Objekt ist kein Kunde zugewiesen!"});
    EXPECT_EQ(objekte()->state(), dsBrowse);

    struct Case {
        const char* name;
        std::function<void()> act;
        const char* field;
        const char* expected;
    };
    // Each expected value differs from what the target field holds beforehand. O_Name1, for
    // example, starts as "MITKUNDE Haus" and becomes "Meier GmbH", so a take-over that did nothing
    // would be noticed.
    const Case cases[] = {
        {"customer into the correspondence address", [&] { w.btnGetKundenAdrClick(); }, "O_RgName1",
            "Meier GmbH"},
        {"customer into the object address", [&] { w.Kundenadressebernehmen1Click(); }, "O_Name1",
            "Meier GmbH"},
        {"object into the correspondence address", [&] { w.btnGetObjektadrClick(); }, "O_RgOrt",
            "Ort MITKUNDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        objekte()->locate(QStringLiteral("O_Nr"), 2);
        c.act();
        EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
        // The take-over puts the row into edit state and leaves it there, so the user can still
        // look at the result and cancel it.
        EXPECT_EQ(objekte()->state(), dsEdit);
        EXPECT_EQ(current(c.field), QString::fromUtf8(c.expected));
        // The customer has a search key too, MEIER. It must not replace the object's own when the
        // address is copied.
        EXPECT_EQ(current("O_Match"), QStringLiteral("MITKUNDE"));
        // Cancelling restores the old values and also ends the edit, so the next case starts from
        // the stored row.
        w.ActionCancel->trigger();
        EXPECT_NE(current(c.field), QString::fromUtf8(c.expected)) << "Abbrechen undoes it";
    }
}

// A customer number that names no customer is refused when the entry is left and when the object
// is posted: one box each, the typed number kept in its entry with the keyboard, nothing stored,
// a new object not at all. A number that names a customer is taken.
TEST_F(ObjektWindowTest, UnknownCustomerNumberIsRefusedAndNeverStored)
{
    // Boxes that take the focus make the later focus check meaningful: the entry has to get the
    // keyboard back after the message and cannot simply have kept it.
    boxes->setTakesFocus(true);
    addRow(QStringLiteral("Kunden.DB"), {{"K_ID", 1}, {"K_Nr", 10}, {"K_Match", "MEIER"}});
    addRow(QStringLiteral("Kunden.DB"), {{"K_ID", 2}, {"K_Nr", 11}, {"K_Match", "SCHULZ"}});
    addObjekt(1, 1, "ALTBAU", 10);
    objekte()->refresh();
    TF_Objekt& w = window();
    w.activateWindow();
    // Qt reports a focus widget only for the active window, so the keys and the focus checks
    // depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // An entry on a hidden page cannot take the focus, so its page is brought to the front first.
    w.PageControl1->setCurrentIndex(TF_Objekt::PageFaktura);
    auto* nr = FindChildNamed<DbEdit>(&w, "DBEditOKunde");
    // Selecting everything first makes the typed number replace the old one: 99 over 10 gives 99
    // and not 1099. The rounds of event processing let reactions queued by the key run before
    // anything is checked.
    const auto typeAndPress = [nr](const QString& text, Qt::Key key) {
        nr->setFocus();
        nr->selectAll();
        TypeText(nr, text);
        QTest::keyClick(nr, key);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    // Reads object 1 from a freshly opened table, past whatever is being edited in the window. If
    // the object is not found the result is -1, which matches neither customer number used here.
    const auto storedKunde = [] {
        Table t(QStringLiteral("TuloDB"), QStringLiteral("Objekte.DB"));
        t.open();
        return t.locate(QStringLiteral("O_Nr"), 1) ? t.fieldByName(QStringLiteral("O_Kunde"))->asInteger()
                                                   : -1;
    };

    struct Road {
        const char* name;
        bool newObject;
        Qt::Key key;
    };
    // Tab leaves the entry and F10 posts the object. The third road posts a row that does not
    // exist yet, where a failed check would show up as an additional object.
    const Road roads[] = {{"Tab out of the entry", false, Qt::Key_Tab}, {"F10", false, Qt::Key_F10},
        {"F10 on a new object", true, Qt::Key_F10}};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        boxes->clear();
        if (road.newObject) {
            ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert))
                << boxes->texts().join(u'|').toStdString();
        }
        typeAndPress(QStringLiteral("99"), road.key);
        // The whole list is compared, so a second box for the same mistake, one from leaving the
        // entry and one from posting, would fail here.
        EXPECT_EQ(
            boxes->texts(), QStringList{QStringLiteral("Sie müssen eine gültige Kundennummer eingeben!")});
        EXPECT_EQ(QApplication::focusWidget(), nr);
        EXPECT_EQ(nr->text(), QStringLiteral("99"));
        if (road.key == Qt::Key_Tab) {
            EXPECT_EQ(nr->selectedText(), QStringLiteral("99")) << "left, it comes back selected";
        }
        // One object with customer 10 is the state before the attempt. It holds for the new object
        // too, because its row was refused and not stored.
        EXPECT_EQ(ObjektRowCount("Objekte.DB"), 1);
        EXPECT_EQ(storedKunde(), 10);
        // Escape goes to the entry with the refused number and the cancel action to the row. The
        // table has to be back in browse state before the next road begins.
        QTest::keyClick(nr, Qt::Key_Escape);
        w.ActionCancel->trigger();
        EXPECT_EQ(objekte()->state(), dsBrowse);
    }

    boxes->clear();
    objekte()->locate(QStringLiteral("O_Nr"), 1);
    // Customer 11 exists but is not the one assigned so far, so the stored number has to change
    // from 10 to 11 without a message.
    typeAndPress(QStringLiteral("11"), Qt::Key_F10);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(storedKunde(), 11);
}

TEST_F(ObjektWindowTest, RightsShapeTheWindow)
{
    // The rights are set before the window is opened, because the checks look at the state it has
    // right after activation.
    CurrentUser.rights[10] = RightView;
    CurrentUser.rights[11] = 0;
    CurrentUser.rights[12] = 0;
    CurrentUser.rights[13] = 0;
    TF_Objekt& w = window();
    // isVisibleTo looks at the hidden state of the button and its parents below the window, so the
    // answer does not depend on the window itself being on screen. With the view right alone the
    // print buttons go and their preview counterparts stay.
    for (QPushButton* b : {w.sbtnPrint, w.sbtnPrintObjAdr, w.sbtnPrintTaetig, w.SpeedButton3})
        EXPECT_FALSE(b->isVisibleTo(&w)) << b->objectName().toStdString();
    for (QPushButton* b : {w.sbtnPreview, w.sbtnPreviewObjAdr, w.sbtnPreviewTaetig, w.SpeedButton4})
        EXPECT_TRUE(b->isVisibleTo(&w)) << b->objectName().toStdString();
    EXPECT_FALSE(w.sBtnDoku->isVisibleTo(&w));
    EXPECT_FALSE(w.sbtnLager->isVisibleTo(&w));
    EXPECT_FALSE(w.PageControl1->isTabVisible(TF_Objekt::PageFaktura));
    EXPECT_FALSE(w.PageControl1->isTabVisible(TF_Objekt::PageOposten));
    EXPECT_TRUE(objekte()->isReadOnly()) << "read-only while the window is active";
    // The table belongs to the data module and outlives the window's turn. The lock is therefore
    // lifted on deactivation, or it would go on applying outside the window.
    w.FormDeactivate();
    EXPECT_FALSE(objekte()->isReadOnly());
}

TEST_F(ObjektWindowTest, MenuHandlerChecksTheRightAndFollowsTheAddressBook)
{
    addObjekt(1, 1, "ERSTES", 0);
    addObjekt(2, 2, "ZWEITES", 0);
    // The address refers to object 2, while object 1 was added first. Landing on 2 shows that the
    // handler followed the address.
    addRow(QStringLiteral("Adress.DB"), {{"A_Id", 1}, {"A_Nr", 1}, {"A_Match", "X"}, {"A_ObjektNr", 2}});
    objekte()->refresh();
    // The address table may be open or still closed at this point. Refreshing the open one or
    // opening the closed one both make the new row visible.
    if (dm().TabAdress->isActive())
        dm().TabAdress->refresh();
    else
        dm().TabAdress->open();
    // The registry is emptied before and after, so the handler called is the one registered here
    // and none is left for other tests.
    ClearMenuActions();
    RegisterMasterDataMenuActions();
    // RightChange without RightView is not enough to open the window. The refusal comes before the
    // window is created, which the null pointer below shows.
    CurrentUser.rights[10] = RightChange;
    MenuAction(QStringLiteral("btnObjekteClick"))();
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung für diese Funktion."});
    EXPECT_TRUE(F_Objekt.isNull());

    CurrentUser.rights[10] = RightView;
    // The handler goes by the current address, so the cursor has to stand on the row with object
    // number 2.
    dm().TabAdress->first();
    MenuAction(QStringLiteral("btnObjekteClick"))();
    ASSERT_FALSE(F_Objekt.isNull());
    EXPECT_TRUE(F_Objekt->isVisible());
    EXPECT_EQ(current("O_Nr"), QStringLiteral("2"));
    ClearMenuActions();
}

TEST_F(ObjektWindowTest, AnEmergencyServiceIsAssignedOnlyOnce)
{
    addObjekt(1, 1, "HAUS", 0);
    addRow(QStringLiteral("Notdnst.DB"), {{"ND_ID", 1}, {"ND_Nr", 7}, {"ND_Match", "KLEMPNER"}});
    addRow(QStringLiteral("Notdnst.DB"), {{"ND_ID", 2}, {"ND_Nr", 8}, {"ND_Match", "ELEKTRIKER"}});
    addRow(QStringLiteral("ObjektND.db"), {{"OND_ID", 1}, {"OND_ObjNr", 1}, {"OND_NdNr", 7}});
    // This row has no emergency service yet. It is the one being filled, while row 1 already holds
    // service 7 for the same object.
    addRow(QStringLiteral("ObjektND.db"), {{"OND_ID", 2}, {"OND_ObjNr", 1}, {"OND_NdNr", 0}});
    objekte()->refresh();
    TF_Objekt& w = window();
    w.PageControl1->setCurrentIndex(TF_Objekt::PageNotdienste);
    EXPECT_EQ(w.GroupMieter->title(), QStringLiteral("Notdienste"));
    int answer = 7;
    QPoint asked;
    // The hook stands in for the selection dialog and notes where it was to appear. It refers to
    // local variables, so changing the answer later takes effect without setting it again.
    MasterRulesUi().SelectNotdienst = [&](int, int left, int top) {
        asked = QPoint(left, top);
        return answer;
    };
    dm().TabObjND->locate(QStringLiteral("OND_ID"), 2);
    // The answer is 7, which row 1 of the same object already has, so the assignment is refused
    // with a message.
    DoubleClickField(w.DBGridNotdienst, QStringLiteral("NdMatch"));
    EXPECT_EQ(boxes->texts(), QStringList{"Dieser Notdienst ist bereits in der Liste enthalten!"});
    EXPECT_EQ(asked, w.pos() + QPoint(240, 140));
    answer = 8;
    boxes->clear();
    DoubleClickField(w.DBGridNotdienst, QStringLiteral("NdMatch"));
    dm().TabObjND->post();
    // The hook refers to variables of this test and must be gone before they are, or a later call
    // would reach dead memory.
    MasterRulesUi().SelectNotdienst.reset();
    EXPECT_EQ(dm().TabObjND->fieldByName(QStringLiteral("OND_NdNr"))->asInteger(), 8)
        << boxes->texts().join(u'|').toStdString();
    w.PageControl1->setCurrentIndex(TF_Objekt::PageMieter);
    // The same group box serves both pages, so its title has to change with the page.
    EXPECT_EQ(w.GroupMieter->title(), QStringLiteral("Mieter"));
}

TEST_F(ObjektWindowTest, ControlReportFormFollowsTheReportModeAndThePageOnShow)
{
    addObjekt(1, 1, "ERSTES", 0);
    addObjekt(2, 2, "ZWEITES", 0);
    addVariant(27001, CreateTQRObjList01);
    Table* o = objekte();
    o->refresh();
    TF_Objekt& w = window();
    o->first();
    RunDbAction([&] {
        o->edit();
        // The report mode decides which type of form is offered. Mode 2 leads to type 27000, the
        // one for which variant 27001 was registered.
        o->fieldByName(QStringLiteral("O_BerichtModus"))->setAsInteger(2);
        o->post();
    });
    w.PageControl1->setCurrentIndex(TF_Objekt::PageBerichte);
    int offeredType = 0;
    ModalScript choose({[&](QWidget* modal) {
        auto* dlg = qobject_cast<TF_SelForm*>(modal);
        ASSERT_NE(dlg, nullptr);
        Table* forms = dlg->GridForm->dataSource()->dataSet();
        // Integer division drops the last three digits: 27001 / 1000 is 27, times 1000 gives
        // 27000, the type the variant belongs to.
        offeredType = forms->fieldByName(QStringLiteral("Q_FormType"))->asInteger() / 1000 * 1000;
        ASSERT_TRUE(forms->locate(QStringLiteral("QF_ID"), 27001));
        dlg->OKBtn->click();
    }});
    w.Button1->click();
    EXPECT_EQ(offeredType, 27000) << "counted report mode";
    // The chosen number is entered in the row but not yet stored, so the post below is needed
    // before moving to another object.
    EXPECT_EQ(o->state(), dsEdit);
    EXPECT_EQ(current("O_PrintFormNoKB"), QStringLiteral("27001"));
    EXPECT_EQ(w.edBerichtformName->text(), QStringLiteral("Variante 27001"));
    w.ActionPost->trigger();

    // Another page on show: scrolling leaves the title; showing the page again refreshes it.
    w.PageControl1->setCurrentIndex(TF_Objekt::PageGrunddaten);
    o->next();
    EXPECT_EQ(w.edBerichtformName->text(), QStringLiteral("Variante 27001"));
    w.PageControl1->setCurrentIndex(TF_Objekt::PageBerichte);
    // Object 2 has no form assigned, so the name goes empty as soon as the page is shown again.
    EXPECT_EQ(w.edBerichtformName->text(), QString());
}

TEST_F(ObjektWindowTest, NavigatorAndActionsServeTheFocusedDetailGrid)
{
    // ID 1 and number 4 differ, so the 4 found in the tenant's row below shows that tenants are
    // tied to the object by its number.
    addObjekt(1, 4, "HAUS", 0);
    objekte()->refresh();
    TF_Objekt& w = window();
    w.PageControl1->setCurrentIndex(TF_Objekt::PageMieter);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Mouse events of a scrolling grid arrive at its viewport, so the click goes there to give the
    // grid the focus.
    QTest::mouseClick(w.DBGridMieter->viewport(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(w.DBNavigator->dataSource(), dm().DsMieter);
    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert)) << boxes->texts().join(u'|').toStdString();
    dm().TabMieter->fieldByName(QStringLiteral("OM_Name"))->setAsString(QStringLiteral("Mieter Eins"));
    // The post action follows the navigator's table: the tenant table is in insert state, so there
    // is something to post, although the object table is only browsing.
    EXPECT_TRUE(w.ActionPost->isEnabled());
    w.ActionPost->trigger();
    EXPECT_EQ(dm().TabMieter->state(), dsBrowse) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(ObjektColumn("OMieter.DB", "OM_Onr"), (QVariantList{4})) << "the tenant belongs to the object";
    EXPECT_EQ(objekte()->state(), dsBrowse);

    // Focus outside the detail grid hands the navigator back to the objects. That table has no
    // open change, so the post action is disabled again.
    QTest::mouseClick(w.EditSearch, Qt::LeftButton);
    EXPECT_EQ(w.DBNavigator->dataSource(), dm().DsObjekt);
    EXPECT_FALSE(w.ActionPost->isEnabled());
}

// A place and size stored on a larger screen leave the window free to be as low as its controls
// need: on a low screen it then stands below the main window's buttons, its side buttons going on
// in a second column, every one of them whole.
TEST_F(ObjektWindowTest, AStoredSizeLeavesTheWindowAsLowAsItsControlsNeed)
{
    // The placement has to be written before the window is created, so that it opens with the
    // stored values.
    FormPlacement stored(QStringLiteral("VRPlan03.ini"), QStringLiteral("Objekt"));
    for (const auto& [key, value] : {std::pair{"Left", 0}, {"Top", 125}, {"Width", 1082}, {"Height", 715}})
        ASSERT_TRUE(stored.writeValue(QString::fromLatin1(key), value));
    TF_Objekt& w = window();
    QApplication::processEvents();
    auto* side = w.findChild<QWidget*>(QStringLiteral("Panel2"));
    ASSERT_NE(side, nullptr);
    // The panel's preferred height with the buttons in one column is the measure for the check
    // further down that they no longer fit that way.
    const int oneColumn = side->sizeHint().height();
    // What a screen of 768 pixels leaves below the main window's buttons.
    const int low = 618;
    // Qt does not let a window go below its minimum size. If the layout needed 618 pixels or more,
    // the resize could not show anything about the stored size.
    ASSERT_LT(w.layout()->totalMinimumSize().height(), low);
    w.resize(w.width(), low);
    QApplication::processEvents();
    EXPECT_EQ(w.height(), low) << "least height " << w.minimumHeight();
    // The panel is now lower than a single column of its buttons, so the containment check below
    // can hold only if they have been rearranged.
    ASSERT_LT(side->height(), oneColumn);
    for (const QPushButton* b : side->findChildren<QPushButton*>()) {
        // Hidden buttons take no place in the layout and their geometry says nothing, so they are
        // left out.
        if (!b->isVisible())
            continue;
        // A button's position is relative to its direct parent. Mapping it to the panel makes the
        // rectangles comparable, and contains() is true only if the whole button lies inside.
        const QRect shown(b->mapTo(side, QPoint(0, 0)), b->size());
        EXPECT_TRUE(side->rect().contains(shown)) << b->objectName().toStdString();
    }
}
