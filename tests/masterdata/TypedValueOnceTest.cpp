// A typed value the field cannot hold is answered once, in words that name what the field takes
// and the way back; the buttons and clicks that follow while the value stands uncorrected bring
// no further box, and the keyboard stays in the cell or field with the value selected. Esc gives
// the stored value back.
#include "ObjektWindowFixture.h"
#include "RefTableFixture.h"
#include "TaetigWindowFixture.h"
#include "masterdata/reference/MwstForm.h"
#include "masterdata/reference/ReferenceTables.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/LoopIdle.h"
#include "support/MouseRoads.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <vector>

namespace
{

const QString kWayBack = QStringLiteral("\nMit Esc oder „Abbrechen“ kehrt der gespeicherte Wert zurück.");

// Where a user clicks after the box: a button, or a point of a widget (a grid's other row).
struct Click {
    QWidget* widget;
    QPoint at = {};
};

void Activate(QWidget* window)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// The field's stored text in the row whose key holds the id.
QString StoredText(const char* table, const char* keyField, const QVariant& id, const char* field)
{
    Table t(QStringLiteral("TuloDB"), QString::fromLatin1(table));
    t.open();
    if (!t.locate(QString::fromLatin1(keyField), id))
        return QStringLiteral("(no row)");
    return t.fieldByName(QString::fromLatin1(field))->asString();
}

// The row's cell of the field clicked, the text typed into it: the cell's editor that holds it.
QLineEdit* TypeIntoClickedCell(DbGrid* grid, int row, const char* field, const QString& text)
{
    ClickCell(grid, row, grid->columnIndexOfField(QString::fromLatin1(field)));
    RunUntilIdle();
    TypeFocused(text);
    RunUntilIdle();
    auto* editor = qobject_cast<QLineEdit*>(Focused());
    return editor && grid->isAncestorOf(editor) ? editor : nullptr;
}

// A word typed into the yes/no cell after a click on it reaches no text editor; Esc closes the
// choice, and the post asks nothing.
void ExpectNoTextTaken(
    DbGrid* grid, int row, const char* field, QAbstractButton* post, ScriptedMessageBackend& boxes)
{
    EXPECT_EQ(TypeIntoClickedCell(grid, row, field, QStringLiteral("vielleicht")), nullptr)
        << "a text editor took the word";
    PressFocused(Qt::Key_Escape);
    QTest::mouseClick(post, Qt::LeftButton);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(boxes.texts(), QStringList());
}

// Each click given as a user gives it, the program left to handle it; after each the refused
// text is still in its control, selected, with the keyboard, and the one box is all there was.
void ClickEachAfterTheBox(const std::vector<Click>& clicks, ScriptedMessageBackend& boxes,
    const QString& message, QLineEdit* control, const QString& typed)
{
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.widget->objectName().toStdString());
        QTest::mouseClick(c.widget, Qt::LeftButton, {}, c.at);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(boxes.texts(), QStringList{message});
        EXPECT_EQ(Focused(), control);
        EXPECT_EQ(control->text(), typed);
        EXPECT_EQ(control->selectedText(), typed);
    }
}

// A click on the first cell of another row.
Click OtherRow(DbGrid* grid, int row)
{
    return {grid->viewport(), CellCentre(grid, row, 0)};
}

} // namespace

// A yes/no cell offers only its values: a word typed after a click on it is no text in the cell,
// and a post after it asks nothing and keeps the stored value.
TEST_F(ObjektWindowTest, AWordInTheActiveCellIsNoTextAndThePostAsksNothing)
{
    addObjekt(1, 1, "ALTBAU", 0);
    addObjekt(2, 2, "BÜRO", 0);
    objekte()->refresh();
    TF_Objekt& w = window();
    Activate(&w);
    const int id = objekte()->fieldByName(QStringLiteral("O_ID"))->asInteger();
    const QString stored = StoredText("Objekte.DB", "O_ID", id, "O_Aktiv");
    ExpectNoTextTaken(w.Grid, 0, "O_Aktiv", FindChildNamed<QAbstractButton>(&w, "tbtnPost"), boxes.backend());
    EXPECT_EQ(StoredText("Objekte.DB", "O_ID", id, "O_Aktiv"), stored);
}

TEST_F(RefTableTest, ADateTheVatRateCannotHoldIsAnsweredOnceAndEscKeepsTheStoredDate)
{
    boxes->setTakesFocus(true);
    auto w = openWindow(MwstFormConfig());
    Activate(w.get());
    QLineEdit* cell = TypeIntoClickedCell(w->Grid, 0, "Mwst_GueltigVon", QStringLiteral("77"));
    ASSERT_TRUE(cell);
    Table* t = w->table();
    const int id = t->fieldByName(QStringLiteral("Mwst_ID"))->asInteger();
    const QString stored = StoredText("Mwstsatz.DB", "Mwst_ID", id, "Mwst_GueltigVon");
    ASSERT_FALSE(stored.isEmpty());

    const Click otherRow = OtherRow(w->Grid, 1);
    auto* post = FindChildNamed<QAbstractButton>(w.get(), "tbtnPost");
    ClickEachAfterTheBox(
        {{post}, {FindChildNamed<QAbstractButton>(w.get(), "nbNext")},
            {FindChildNamed<QAbstractButton>(w.get(), "nbLast")}, otherRow, {w->sbtnClose}, {post}},
        boxes.backend(),
        QStringLiteral("'77' passt nicht in dieses Feld. Bitte geben Sie ein Datum als TT.MM.JJJJ ein.")
            + kWayBack,
        cell, QStringLiteral("77"));
    EXPECT_TRUE(w->isVisible());

    PressFocused(Qt::Key_Escape);
    QTest::mouseClick(post, Qt::LeftButton);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(boxes->count(), 1) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(t->state(), dsBrowse);
    EXPECT_EQ(StoredText("Mwstsatz.DB", "Mwst_ID", id, "Mwst_GueltigVon"), stored);
}

TEST_F(RefTableTest, AWordInTheOverheadCellOfACostTypeIsNoTextAndThePostAsksNothing)
{
    addRow(QStringLiteral("Kostart.DB"),
        {{"A_ID", 1}, {"A_Nr", 1}, {"A_RubrikNr", 1}, {"A_Text", "Lohn"}, {"A_Personal", true}});
    addRow(
        QStringLiteral("Kostart.DB"), {{"A_ID", 2}, {"A_Nr", 2}, {"A_RubrikNr", 2}, {"A_Text", "Material"}});
    dm().TabKostart->refresh();
    auto w = openWindow(ReferenceTableConfig(ReferenceTable::Kostart));
    Activate(w.get());
    const int row = w->table()->locate(QStringLiteral("A_ID"), 1) ? w->table()->currentRow() : -1;
    ASSERT_GE(row, 0);
    ExpectNoTextTaken(
        w->Grid, row, "A_Personal", FindChildNamed<QAbstractButton>(w.get(), "tbtnPost"), boxes.backend());
    EXPECT_EQ(StoredText("Kostart.DB", "A_ID", 1, "A_Personal"), QStringLiteral("True"));
}

// The services window has no "Abbrechen": the box names Esc alone.
TEST_F(TaetigWindowTest, AWordInThePriceIsAnsweredOnceAndEscKeepsTheStoredPrice)
{
    boxes->setTakesFocus(true);
    addRow(QStringLiteral("Taetig.DB"),
        {{"T_ID", 1}, {"T_Nr", 10}, {"T_Match", "RASEN"}, {"T_Gruppe", "A"}, {"T_BasisPreis", 12.5}});
    addTaetig(2, 20, "FENSTER", "A");
    taetig()->refresh();
    TF_Taetig& w = window();
    Activate(&w);
    ASSERT_TRUE(taetig()->locate(QStringLiteral("T_ID"), 1));
    const int row = taetig()->currentRow();
    auto* price = FindChildNamed<DbEdit>(&w, "DBEdCalcPrs");
    w.PageControl1->setCurrentWidget(w.TsDetails);
    QTest::mouseClick(price, Qt::LeftButton);
    QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
    TypeText(price, QStringLiteral("Rasen mähen"));
    ASSERT_TRUE(RunUntilIdle());
    const QString stored = StoredText("Taetig.DB", "T_ID", 1, "T_BasisPreis");

    const Click otherRow = OtherRow(w.Grid, 1 - row);
    ClickEachAfterTheBox(
        {{FindChildNamed<QAbstractButton>(&w, "nbNext")}, {FindChildNamed<QAbstractButton>(&w, "nbInsert")},
            otherRow, {w.sbtnPrint}, {FindChildNamed<QAbstractButton>(&w, "nbPrior")}},
        boxes.backend(),
        QStringLiteral(
            "'Rasen mähen' passt nicht in dieses Feld. Bitte geben Sie eine Zahl wie 1.234,50 ein.\n"
            "Mit Esc kehrt der gespeicherte Wert zurück."),
        price, QStringLiteral("Rasen mähen"));
    EXPECT_EQ(taetig()->fieldByName(QStringLiteral("T_ID"))->asInteger(), 1);

    PressFocused(Qt::Key_Escape);
    EXPECT_EQ(price->text(), QStringLiteral("12,5"));
    QTest::mouseClick(FindChildNamed<QAbstractButton>(&w, "nbNext"), Qt::LeftButton);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(boxes->count(), 1) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(taetig()->state(), dsBrowse);
    EXPECT_EQ(StoredText("Taetig.DB", "T_ID", 1, "T_BasisPreis"), stored);
}
