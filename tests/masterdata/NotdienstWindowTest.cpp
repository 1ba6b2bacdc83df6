/*
 * Tests the window of the emergency services and the picker that other windows call to choose one.
 * The fixture adds the needed right to the supplier fixture and frees the window before the data
 * module goes. Most rows are written directly to the table files and become visible to the open
 * tables by a refresh. Number entry, rights, record position, list print and the linked bank
 * fields are then driven through the controls, with scripts answering the modal dialogs.
 */
#include "LieferantWindowFixture.h"
#include "core/data/CommonDB.h"
#include "core/rules/MasterRulesHooks.h"
#include "masterdata/objects/Notdienst.h"
#include "masterdata/objects/NotdienstMenu.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/main/MenuRegistry.h"
#include "support/ControlRoads.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace
{

// The supplier fixture brings a fresh client, list prints to PDF and the variant helpers; the
// emergency services add the right of the object management.
class NotdienstWindowTest : public LieferantWindowTest
{
protected:
    void SetUp() override
    {
        LieferantWindowTest::SetUp();
        // 63 sets the six lowest right bits; the rights test clears single flags from the same
        // value. It comes after the base SetUp so that the preparation there cannot overwrite it.
        CurrentUser.rights[10] = 63;
    }

    void TearDown() override
    {
        // The window shows tables of the data module and has to go before the base class takes
        // that down.
        FreeNotdienstForm();
        LieferantWindowTest::TearDown();
    }

    TF_Notdienst& notdienstWindow()
    {
        CreateNotdienstForm();
        F_Notdienst->show();
        // Called directly, so the work done on activation does not depend on the window system
        // giving the window the focus.
        F_Notdienst->FormActivate();
        return *F_Notdienst;
    }

    Table* notdienste() { return dm().TabNotdienst; }
    QString notdienstField(const char* field)
    {
        return notdienste()->fieldByName(QString::fromLatin1(field))->asString();
    }

    // Writes past the data module's open table, so a test has to refresh that table before it
    // relies on the row.
    static void addNotdienst(int id, int nr, const QString& match, const QString& name1)
    {
        addRow(QStringLiteral("Notdnst.DB"),
            {{"ND_ID", id}, {"ND_Nr", nr}, {"ND_Match", match}, {"ND_Name1", name1}});
    }
};

void TypeIntoNotdienst(QWidget* edit, const QString& text)
{
    edit->setFocus();
    TypeText(edit, text);
}

// The picker's step: confirm the row of that number, or cancel (0).
ModalScript::Step PickNotdienst(int nr)
{
    // The number is captured by value because the step runs after this function has returned.
    return [nr](QWidget* dlg) {
        EXPECT_EQ(dlg->objectName(), QStringLiteral("F_DbSelect"));
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Notdienst auswählen"));
        // The row is sought in the table behind the picker's own data source, not in the one the
        // main window shows.
        Table* t = FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
        if (nr == 0) {
            FindChildNamed<QPushButton>(dlg, "btnCancel")->click();
            return;
        }
        // EXPECT lets the step go on to OK when the row is missing, so the modal dialog is still
        // closed.
        EXPECT_TRUE(t->locate(QStringLiteral("ND_Nr"), nr));
        FindChildNamed<QPushButton>(dlg, "btnOK")->click();
    };
}

// Hidden windows are counted too, so a picker window that was only hidden and not freed would
// raise the number.
int NotdienstWindowCount()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += qobject_cast<TF_Notdienst*>(w) ? 1 : 0;
    return count;
}

} // namespace

TEST_F(NotdienstWindowTest, NewServiceIsPickedForAnObjectThroughAWindowOfItsOwn)
{
    addRow(QStringLiteral("Objekte.DB"), {{"O_ID", 1}, {"O_Nr", 13}, {"O_Match", "SCHULE"}});
    addNotdienst(1, 2, QStringLiteral("ELEKTRO"), QStringLiteral("Funke GmbH"));
    notdienste()->refresh();
    TF_Notdienst& w = notdienstWindow();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Notdienste"));
    EXPECT_EQ(w.PageControl1->tabText(1), QStringLiteral("&Bank/Memo"));

    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert)) << boxes->texts().join(u'|').toStdString();
    // Number 2 is taken by ELEKTRO, which leaves 1 as the lowest free one.
    EXPECT_EQ(notdienstField("ND_Nr"), QStringLiteral("1")) << "the lowest free number";
    TypeIntoNotdienst(FindChildNamed<DbEdit>(&w, "DBEditND_Match"), QStringLiteral("SANITAER"));
    TypeIntoNotdienst(FindChildNamed<DbEdit>(&w, "DBEditND_Name1"), QStringLiteral("Rohr & Co"));
    w.ActionPost->trigger();
    ASSERT_EQ(notdienste()->recordCount(), 2);
    w.ShowRecordPosition();
    // The count is padded on the left to five characters.
    EXPECT_EQ(w.lbRecordCount->text(), QStringLiteral("    2"));

    // Registering the menu also sets the hook through which an unknown number in an object's entry
    // reaches the picker.
    RegisterNotdienstMenuActions();
    ASSERT_TRUE(MasterRulesUi().SelectNotdienst.isSet());

    // The object's entry: an unknown number opens the picker; its choice is stored, a cancel
    // leaves the unknown number, which is refused.
    dm().TabObjekt->locate(QStringLiteral("O_Nr"), 13);
    Table* entries = dm().TabObjND;
    entries->open();
    struct Case {
        int picked; // 0: cancel
        int stored;
        bool refused;
    };
    // Both rounds enter the unknown number 9. In the first the picker returns 1, which replaces
    // the 9 and is posted; in the second the cancel leaves the 9 in the field and the assignment
    // throws.
    for (const Case c : {Case{1, 1, false}, Case{0, 9, true}}) {
        ModalScript pick({PickNotdienst(c.picked)});
        entries->append();
        bool refused = false;
        // The picker runs inside this assignment. The exception is caught here so that the checks
        // below and the cancel of the row still take place.
        try {
            entries->fieldByName(QStringLiteral("OND_NdNr"))->setAsInteger(9);
        } catch (const EDatabaseError&) {
            refused = true;
        }
        EXPECT_EQ(pick.remaining(), 0);
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(entries->fieldByName(QStringLiteral("OND_NdNr"))->asInteger(), c.stored);
        if (c.refused)
            entries->cancel();
        else
            entries->post();
    }
    // Two rows were started, but the refused one was cancelled.
    EXPECT_EQ(entries->recordCount(), 1);

    // Noted before the direct calls, to prove afterwards that the picker changed neither the
    // sorting nor the current row of the main window.
    const QString sortBefore = w.SortLabel->text();
    const int rowBefore = notdienste()->recNo();
    // Called directly: the chosen number, the start number on cancel (also one no row has).
    {
        ModalScript pick({PickNotdienst(2)});
        // The search starts at 1 and the script confirms 2, so the result is the choice and not
        // the start number.
        EXPECT_EQ(SelectNotdienst(1, 10, 10), 2);
    }
    {
        ModalScript pick({PickNotdienst(0)});
        EXPECT_EQ(SelectNotdienst(77, 10, 10), 77);
    }

    // The pre-created window is untouched and shows as before.
    EXPECT_EQ(F_Notdienst.data(), &w);
    EXPECT_EQ(NotdienstWindowCount(), 1) << "the picker's window is freed";
    // The selection grid still has to belong to the main window and be hidden there after the
    // picker has closed.
    EXPECT_EQ(w.GridSelND->parent(), &w);
    EXPECT_TRUE(w.GridSelND->isHidden());
    EXPECT_EQ(w.SortLabel->text(), sortBefore);
    EXPECT_EQ(notdienste()->recNo(), rowBefore);
    // Hidden first, so that the next call has to bring back this same window.
    w.hide();
    ShowNotdienstForm();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Grid->dataSource(), dm().DsNotdienst);
}

TEST_F(NotdienstWindowTest, InsertDeleteAndOpeningNeedTheRightsOfTheObjectManagement)
{
    addNotdienst(1, 2, QStringLiteral("ELEKTRO"), QStringLiteral("Funke GmbH"));
    notdienste()->refresh();
    // Only the two flags are taken away; the window still opens, and just inserting and deleting
    // are refused.
    CurrentUser.rights[10] = 63 & ~(RightCreate | RightDelete);
    TF_Notdienst& w = notdienstWindow();
    // Boxes from opening the window must not count among the refusals.
    boxes->clear();
    EXPECT_FALSE(w.DBNavigator->btnClick(DbNavigator::Insert));
    w.Grid->setFocus();
    QTest::keyClick(w.Grid, Qt::Key_Insert);
    EXPECT_EQ(notdienste()->state(), dsBrowse);
    // The text is expected twice, once from the navigator button and once from the Insert key.
    EXPECT_EQ(boxes->texts(),
        QStringList(2, QStringLiteral("Sie haben keine Berechtigung zum Neuanlegen von Datensätzen.")));
    // Unlike the insert button, which stays and answers with a message, the delete button is
    // hidden. The refusal is therefore tested with Ctrl+Delete.
    EXPECT_FALSE(w.DBNavigator->isButtonVisible(DbNavigator::Delete));
    boxes->clear();
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(
        boxes->texts(), QStringList{QStringLiteral("Sie haben keine Berechtigung zum Löschen der Daten.")});
    EXPECT_EQ(notdienste()->recordCount(), 1);

    // Without the view right the menu shows nothing.
    w.hide();
    CurrentUser.rights[10] = 0;
    // The action is looked up by its name below, so it has to be registered first.
    RegisterNotdienstMenuActions();
    boxes->clear();
    MenuAction(QStringLiteral("sbtnNotdienstClick"))();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(
        boxes->texts(), QStringList{QStringLiteral("Sie haben keine Berechtigung für diese Funktion.")});
}

TEST_F(NotdienstWindowTest, RecordPositionOfAnEmptyTableAndNoQuestionForANumberZero)
{
    TF_Notdienst& w = notdienstWindow();
    w.ShowRecordPosition();
    EXPECT_EQ(w.lbRecordCount->text(), QStringLiteral("    0"));
    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert));
    // A 0 counts as no number yet: the double click replaces it with the lowest free one, here 1,
    // without asking.
    notdienste()->fieldByName(QStringLiteral("ND_Nr"))->setAsInteger(0);
    boxes->clear();
    DoubleClickMiddle(w.DBEditNdNr);
    EXPECT_TRUE(boxes->texts().isEmpty());
    EXPECT_EQ(notdienstField("ND_Nr"), QStringLiteral("1"));
    // The new row was never posted and is dropped before the window is freed.
    notdienste()->cancel();
}

TEST_F(NotdienstWindowTest, ListPrintShowsTheServices)
{
    addNotdienst(1, 2, QStringLiteral("ELEKTRO"), QStringLiteral("Funke GmbH"));
    addNotdienst(2, 5, QStringLiteral("SANITAER"), QStringLiteral("Rohr und Co"));
    notdienste()->refresh();
    addListVariant(30001, CreateTQRND01);
    TF_Notdienst& w = notdienstWindow();
    ModalScript choose({ChooseFirstVariant()});
    w.sbtnPrintClick(1);
    ASSERT_EQ(outputs, 1);
    const QString text = pages.join(QString());
    for (const char* expected : {"Notdienste", "ELEKTRO", "SANITAER"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << text.toStdString();
}

TEST_F(NotdienstWindowTest, ChoosingOneHalfOfTheBankFillsInTheOther)
{
    addRow(QStringLiteral("Banken.DB"), {{"BankName", "Volksbank Nienburg"}, {"BankBLZ", "25690009"}});
    addNotdienst(1, 2, QStringLiteral("ELEKTRO"), QStringLiteral("Funke GmbH"));
    notdienste()->refresh();
    TF_Notdienst& w = notdienstWindow();
    // The bank was added past the open table, so the drop-downs need this refresh to offer it.
    dm().TabBanken->refresh();
    // One direction of the link: the value chosen in the box, and the field that has to follow
    // from the same bank row.
    struct Case {
        const char* chosenField;
        const char* chosen;
        const char* filledField;
        const char* filled;
        DbLookupComboBox* box;
    };
    const Case cases[] = {
        {"ND_Bankname", "Volksbank Nienburg", "ND_BankBlz", "25690009", w.DBLuCbNdBankname},
        {"ND_BankBlz", "25690009", "ND_Bankname", "Volksbank Nienburg", w.DBLuCbNdBankBlz},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosenField);
        // The post at the end of the previous round left the edit state, and the fields can only
        // be changed within it.
        EnsureEditState(notdienste());
        // Both halves are emptied so that the second round cannot pass on values stored by the
        // first.
        notdienste()->fieldByName(QStringLiteral("ND_Bankname"))->clear();
        notdienste()->fieldByName(QStringLiteral("ND_BankBlz"))->clear();
        ChooseInDropDown(c.box, QString::fromUtf8(c.chosen));
        EXPECT_EQ(notdienstField(c.chosenField), QString::fromUtf8(c.chosen));
        EXPECT_EQ(notdienstField(c.filledField), QString::fromUtf8(c.filled));
        notdienste()->post();
    }
}

// Count and number follow the first record, further ones and a deletion without a scroll or a
// reopened window.
TEST_F(NotdienstWindowTest, RecordPositionFollowsPostsAndDeletions)
{
    TF_Notdienst& w = notdienstWindow();
    struct Step {
        const char* name;
        const char* match; // a new service; nullptr: delete the current one
        const char* count;
        const char* number;
    };
    const Step steps[] = {
        {"first record", "ELEKTRO", "    1", "    1"},
        {"second record", "SANITAER", "    2", "    2"},
        {"deleted", nullptr, "    1", "    1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.match) {
            ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert));
            TypeIntoNotdienst(FindChildNamed<DbEdit>(&w, "DBEditND_Match"), QString::fromLatin1(s.match));
            // ShowRecordPosition is not called in this test; the labels have to follow the post by
            // themselves.
            w.ActionPost->trigger();
        } else {
            // Of two records the last is deleted, so the remaining one has to show as number 1 of
            // 1.
            notdienste()->last();
            notdienste()->deleteRecord();
        }
        EXPECT_EQ(w.lbRecordCount->text(), QLatin1String(s.count));
        EXPECT_EQ(w.lbRecordNo->text(), QLatin1String(s.number));
    }
}
