#include "PersonalWindowFixture.h"
#include "core/base/DateValue.h"
#include "masterdata/MasterDataMenu.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/ColumnsByContent.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/dialogs/Kalender.h"
#include "shell/main/MenuRegistry.h"
#include "support/ControlRoads.h"
#include "support/LoopIdle.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace
{

// Confirms the row with that key in the record picker.
ModalScript::Step PickKeyRow(const char* keyField, int key)
{
    return [keyField, key](QWidget* dlg) {
        Table* t = FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
        ASSERT_TRUE(t->locate(QLatin1String(keyField), key));
        FindChildNamed<QPushButton>(dlg, "btnOK")->click();
    };
}

QString KeyText(Table* t, const char* field)
{
    return t->fieldByName(QString::fromLatin1(field))->asString();
}

} // namespace

TEST_F(PersonalWindowTest, KeyIsHandedToAStaffMemberAndReturned)
{
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 4}, {"P_Match", "MEIER"}, {"P_Name1", "Meier"}});
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 12}, {"O_Match", "HAUS AM SEE"}, {"O_Aktiv", true}});
    TF_Schluessel& w = keyWindow();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Schlüsselverwaltung"));
    QStringList titles;
    for (int i = 0; i < w.Grid->columnCount(); ++i)
        titles << w.Grid->column(i).title;
    EXPECT_EQ(titles, (QStringList{"Objekt", "S-Nr", "Bezeichnung", "Pers-Nr", "Mitarbeiter", "Gegeben am"}));
    EXPECT_EQ(w.lbRecordCount->text(), QStringLiteral("    0"));

    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert)) << boxTexts().toStdString();
    EXPECT_EQ(keys()->fieldByName("S_Gegeben")->asDate(), QDate::currentDate());
    keys()->fieldByName("S_Nr")->setAsInteger(101);
    keys()->fieldByName("S_Bezeichnung")->setAsString(QStringLiteral("Haustür"));

    // The object from its picker: number, one blank, short name.
    {
        ModalScript pick({PickKeyRow("O_Nr", 12)});
        DoubleClickField(w.Grid, QStringLiteral("S_Objekt"));
        EXPECT_EQ(pick.remaining(), 0);
    }
    EXPECT_EQ(KeyText(keys(), "S_Objekt"), QStringLiteral("12 HAUS AM SEE"));

    // Handed out: the holder from the staff picker, with the name.
    w.Grid->setSelectedIndex(w.Grid->columnIndexOfField(QStringLiteral("S_PersNo")));
    {
        ModalScript pick({PickKeyRow("P_Nr", 4)});
        QTest::keyClick(w.Grid, Qt::Key_W, Qt::AltModifier);
        EXPECT_EQ(pick.remaining(), 0);
    }
    EXPECT_EQ(KeyText(keys(), "S_PersNo"), QStringLiteral("4"));
    EXPECT_EQ(KeyText(keys(), "S_Halter"), QStringLiteral("Meier"));

    // The hand-over date from the calendar; the preset itself writes nothing.
    CreateKalenderForm();
    {
        ModalScript pick({[](QWidget* modal) {
            ASSERT_EQ(modal, F_Kalender);
            F_Kalender->SetDate(DateValueFromDate(QDate(2026, 3, 2)));
            F_Kalender->BitBtn1->click();
        }});
        DoubleClickField(w.Grid, QStringLiteral("S_Gegeben"));
        EXPECT_EQ(pick.remaining(), 0);
    }
    FreeKalenderForm();
    EXPECT_EQ(keys()->fieldByName("S_Gegeben")->asDate(), QDate(2026, 3, 2));
    w.ActionPost->trigger();
    ASSERT_EQ(keys()->state(), dsBrowse) << boxTexts().toStdString();
    EXPECT_EQ(w.lbRecordCount->text(), QStringLiteral("    1"));
    EXPECT_EQ(w.lbRecordNo->text(), QStringLiteral("    1"));

    // A cancelled picker changes nothing.
    {
        ModalScript cancel({[](QWidget* dlg) { FindChildNamed<QPushButton>(dlg, "btnCancel")->click(); }});
        DoubleClickField(w.Grid, QStringLiteral("S_PersNo"));
    }
    EXPECT_EQ(keys()->state(), dsBrowse);

    // Returned: the holder is cleared and stored.
    keys()->edit();
    keys()->fieldByName("S_PersNo")->setAsInteger(0);
    keys()->fieldByName("S_Halter")->clear();
    w.ActionPost->trigger();
    ASSERT_EQ(keys()->state(), dsBrowse) << boxTexts().toStdString();
    Table check(QStringLiteral("TuloDB"), QStringLiteral("Schluess.db"));
    check.open();
    ASSERT_EQ(check.recordCount(), 1);
    EXPECT_EQ(check.fieldByName("S_PersNo")->asInteger(), 0);
    EXPECT_EQ(KeyText(&check, "S_Halter"), QString());
    EXPECT_EQ(KeyText(&check, "S_Objekt"), QStringLiteral("12 HAUS AM SEE"));
    EXPECT_EQ(KeyText(&check, "S_Bezeichnung"), QStringLiteral("Haustür"));
}

TEST_F(PersonalWindowTest, KeyObjectTextGivesThePickersStartNumber)
{
    struct Case {
        const char* text;
        int nr;
    };
    const Case cases[]
        = {{"   12 Haus am See", 12}, {"Haus 12", 0}, {"", 0}, {"7 ", 7}, {"7", 7}, {"12a Hof", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TF_Schluessel::ObjektNrOfText(QString::fromLatin1(c.text)), c.nr) << c.text;
}

TEST_F(PersonalWindowTest, ChosenObjectWithoutShortNameIsStoredAsNumberAndBlank)
{
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 7}, {"O_Aktiv", true}});
    addRow("Schluess.db", {{"S_ID", 1}, {"S_Nr", 1}, {"S_Objekt", "Hof"}});
    TF_Schluessel& w = keyWindow();
    keys()->first();
    ModalScript pick({PickKeyRow("O_Nr", 7)});
    DoubleClickField(w.Grid, QStringLiteral("S_Objekt"));
    EXPECT_EQ(KeyText(keys(), "S_Objekt"), QStringLiteral("7 "));
}

TEST_F(PersonalWindowTest, KeyRightsFollowTheObjects)
{
    addRow("Schluess.db", {{"S_ID", 1}, {"S_Nr", 1}, {"S_Bezeichnung", "Keller"}});
    ClearMenuActions();
    RegisterMasterDataMenuActions();
    ASSERT_TRUE(HasMenuAction(QStringLiteral("sbtnSchluesselClick")));
    CurrentUser.rights[10] = RightChange | RightCreate | RightDelete;
    MenuAction(QStringLiteral("sbtnSchluesselClick"))();
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung für diese Funktion."});
    EXPECT_TRUE(F_Schluessel.isNull());
    ClearMenuActions();

    // Without the create right neither the navigator nor the grid's Insert key starts a key.
    CurrentUser.rights[10] = RightView | RightChange;
    boxes->clear();
    TF_Schluessel& w = keyWindow();
    w.DBNavigator->btnClick(DbNavigator::Insert);
    w.Grid->setFocus();
    QTest::keyClick(w.Grid, Qt::Key_Insert);
    EXPECT_EQ(boxes->texts(),
        (QStringList{"Sie haben keine Berechtigung zum Neuanlegen von Datensätzen.",
            "Sie haben keine Berechtigung zum Neuanlegen von Datensätzen."}));
    EXPECT_EQ(keys()->state(), dsBrowse);
    EXPECT_FALSE(w.DBNavigator->isButtonVisible(DbNavigator::Delete));
    EXPECT_FALSE(w.sbtnPrint->isVisibleTo(&w));
    boxes->clear();
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung zum Löschen der Daten."});
    EXPECT_EQ(keys()->recordCount(), 1);

    // With the delete right the deletion is asked for first.
    CurrentUser.rights[10] = 63;
    TF_Schluessel& again = keyWindow();
    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    again.Grid->setFocus();
    QTest::keyClick(again.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie den Datensatz löschen?"});
    EXPECT_EQ(keys()->recordCount(), 0);
}

TEST_F(PersonalWindowTest, KeyWindowShowsModallyAndClosesItsTable)
{
    addRow("Schluess.db", {{"S_ID", 1}, {"S_Nr", 5}, {"S_Bezeichnung", "Tor"}});
    ClearMenuActions();
    RegisterMasterDataMenuActions();
    bool seen = false;
    ModalScript close({[&](QWidget* modal) {
        seen = modal == F_Schluessel.data() && dm().TabSchluessel->isActive()
            && dm().TabSchluessel->recordCount() == 1;
        modal->close();
    }});
    MenuAction(QStringLiteral("sbtnSchluesselClick"))();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(F_Schluessel.isNull());
    EXPECT_FALSE(dm().TabSchluessel->isActive());
    ClearMenuActions();
}

TEST_F(PersonalWindowTest, KeyListPrintsEveryKey)
{
    addRow("Schluess.db", {{"S_ID", 1}, {"S_Nr", 2}, {"S_Bezeichnung", "Kellertür"}, {"S_Halter", "Meier"}});
    addRow("Schluess.db", {{"S_ID", 2}, {"S_Nr", 1}, {"S_Bezeichnung", "Haustür"}, {"S_Halter", "Schulz"}});
    AddListFormVariant(29001, CreateTQRSchluessel01);
    TF_Schluessel& w = keyWindow();
    ModalScript cancel({[](QWidget* modal) { modal->close(); }});
    w.sbtnPrintClick(1);
    EXPECT_EQ(outputs, 0) << "a cancelled choice prints nothing";
    ModalScript choose({ChooseFirstListVariant()});
    w.sbtnPrintClick(1);
    ASSERT_EQ(outputs, 1);
    const QString text = pages.join(QString());
    for (const char* name : {"Kellertür", "Haustür", "Meier", "Schulz"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name << text.toStdString();
    EXPECT_LT(text.indexOf(QString::fromUtf8("Haustür")), text.indexOf(QString::fromUtf8("Kellertür")))
        << "in the window's order: by key number";
    EXPECT_EQ(boxes->count(), 0) << boxTexts().toStdString();
}

// A new key's long name typed into the list takes the list's free width and the room of its empty
// columns as soon as the key is stored, not at the next title click.
TEST_F(PersonalWindowTest, ANewKeysLongNameIsWholeOnceStored)
{
    addRow("Schluess.db", {{"S_ID", 1}, {"S_Nr", 1}, {"S_Bezeichnung", "Keller"}});
    TF_Schluessel& w = keyWindow();
    w.resize(1200, w.height());
    QApplication::processEvents();
    const QString name = QStringLiteral("HAUPTSCHLUESSEL HAUS 3 AUFGANG B KELLER");
    const int column = w.Grid->columnIndexOfField(QStringLiteral("S_Bezeichnung"));
    QApplication::setActiveWindow(&w);
    w.Grid->setFocus();
    w.Grid->setSelectedIndex(column);
    // Down on the last row appends the new key after it.
    PressFocused(Qt::Key_Down);
    ASSERT_EQ(keys()->state(), dsInsert) << boxTexts().toStdString();
    TypeFocused(name);
    w.ActionPost->trigger();
    ASSERT_EQ(keys()->state(), dsBrowse) << boxTexts().toStdString();
    ASSERT_EQ(KeyText(keys(), "S_Bezeichnung"), name);
    const int logical = w.Grid->horizontalHeader()->logicalIndex(column);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.Grid->column(column).width >= CellsWidth(*w.Grid, logical, 100); }, kLoopHangMs))
        << w.Grid->column(column).width << " of " << CellsWidth(*w.Grid, logical, 100);
    EXPECT_LE(w.Grid->horizontalHeader()->length(), w.Grid->viewport()->width());
}
