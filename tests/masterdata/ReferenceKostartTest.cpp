/*
 * The tests work the cost type window with keys, mouse and navigator, and check the table's state,
 * the message boxes and the rows stored. Where rows are needed they are added first and the data
 * module's table is refreshed before the window opens on the Kostart configuration. The window
 * itself is shown without a modal loop, so a test goes on working with it directly. Only the
 * pickers it opens are modal and need a ModalScript set up before the key or click.
 */
#include "RefTableFixture.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "masterdata/reference/ReferenceTables.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "support/ControlRoads.h"
#include "support/MouseRoads.h"
#include "support/WidgetFind.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace
{

// The picker's table is reached through its data source, so a test can choose a row by key without
// knowing where it stands in the list.
Table* KostartPickerTable(QWidget* dlg)
{
    return FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
}

} // namespace

// Numbers 1 and 2 are taken, so the insert must propose 3.
TEST_F(RefTableTest, NewCostTypeGetsTheNextNumberWithTheNumberColumnSelected)
{
    addRow(QStringLiteral("Kostart.DB"), {{"A_ID", 1}, {"A_Nr", 1}, {"A_RubrikNr", 1}, {"A_Text", "Lohn"}});
    addRow(
        QStringLiteral("Kostart.DB"), {{"A_ID", 2}, {"A_Nr", 2}, {"A_RubrikNr", 2}, {"A_Text", "Material"}});
    dm().TabKostart->refresh();
    auto w = openWindow(ReferenceTableConfig(ReferenceTable::Kostart));
    EXPECT_EQ(w->Grid->objectName(), QStringLiteral("GridKostart"));
    // Another column is selected first, so that the jump to the number column can be seen.
    w->Grid->setSelectedIndex(3);
    ASSERT_TRUE(w->DBNavigator->btnClick(DbNavigator::Insert)) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(w->table()->fieldByName(QStringLiteral("A_Nr"))->asInteger(), 3);
    EXPECT_EQ(w->Grid->selectedFieldName(), QStringLiteral("A_Nr"));
    // The proposed row is dropped, not posted.
    w->table()->cancel();
}

TEST_F(RefTableTest, CostTypePickersOpenFromTheirColumns)
{
    addRow(QStringLiteral("Kostart.DB"),
        {{"A_ID", 1}, {"A_Nr", 1}, {"A_RubrikNr", 1}, {"A_Rubrikname", "Lohn"}, {"A_Text", "Lohn"},
            {"A_MwstKz", 1}});
    dm().TabKostart->refresh();
    ScopedTableOpen rubrik(dm().TabRubrik);
    auto w = openWindow(ReferenceTableConfig(ReferenceTable::Kostart));
    Table* t = w->table();
    ASSERT_TRUE(t->locate(QStringLiteral("A_Nr"), 1));

    // VAT code: double click and Alt+W in "Mwst-Kz"; the choice is posted at once.
    struct PickCase {
        const char* field;
        bool byKey;
        // This key is looked up in the picker's table, while the field above belongs to the cost
        // type that receives it.
        const char* keyField;
        int chosen;
        const char* caption;
    };
    // Every choice differs from the value before it: the VAT code goes from 1 to 2 to 0, the
    // rubric from 1 to 3 to 4. A picker that changed nothing would therefore fail.
    const PickCase cases[] = {
        {"A_MwstKz", false, "Mwst_Nr", 2, "Mehrwertsteuersatz auswählen"},
        {"A_MwstKz", true, "Mwst_Nr", 0, "Mehrwertsteuersatz auswählen"},
        {"A_RubrikNr", false, "R_Nr", 3, "Rubrik auswählen"},
        {"A_RubrikNr", true, "R_Nr", 4, "Rubrik auswählen"},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.byKey ? " Alt+W" : " double click"));
        const int column = w->Grid->columnIndexOfField(QString::fromLatin1(c.field));
        w->Grid->setSelectedIndex(column);
        bool ran = false;
        ModalScript script({[&](QWidget* dlg) {
            ran = true;
            EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.caption));
            ASSERT_TRUE(KostartPickerTable(dlg)->locate(QString::fromLatin1(c.keyField), c.chosen));
            FindChildNamed<QPushButton>(dlg, "btnOK")->click();
        }});
        if (c.byKey) {
            // Alt+W is sent to the grid and works on its selected column, so the grid gets the
            // focus first.
            w->Grid->setFocus();
            QTest::keyClick(w->Grid, Qt::Key_W, Qt::AltModifier);
        } else {
            DoubleClickColumn(w->Grid, column);
        }
        EXPECT_TRUE(ran);
        // Where the choice leaves the row in editing, it is posted here. The count after the loop
        // reads the stored table, not the window's.
        if (t->state() != dsBrowse)
            w->ActionPost->trigger();
        EXPECT_EQ(t->fieldByName(QString::fromLatin1(c.field))->asInteger(), c.chosen);
        EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
    }
    // The row began with the name "Lohn". After the last pick, rubric 4, the name of that rubric
    // must be stored with it.
    EXPECT_EQ(storedRows("Kostart.DB", "A_Rubrikname", QStringLiteral("Sonstiges")), 1)
        << "the rubric name follows its number";
}

TEST_F(RefTableTest, ArrowKeysStepOverTheRubricName)
{
    addRow(QStringLiteral("Kostart.DB"), {{"A_ID", 1}, {"A_Nr", 1}, {"A_RubrikNr", 1}, {"A_Text", "Lohn"}});
    dm().TabKostart->refresh();
    auto w = openWindow(ReferenceTableConfig(ReferenceTable::Kostart));
    const int rubrikNr = w->Grid->columnIndexOfField(QStringLiteral("A_RubrikNr"));
    const int text = w->Grid->columnIndexOfField(QStringLiteral("A_Text"));
    w->Grid->setFocus();
    // From the rubric number one key press must reach the text column, and one press back the
    // number again, without a stop at the name.
    w->Grid->setSelectedIndex(rubrikNr);
    QTest::keyClick(w->Grid, Qt::Key_Right);
    EXPECT_EQ(w->Grid->selectedIndex(), text);
    QTest::keyClick(w->Grid, Qt::Key_Left);
    EXPECT_EQ(w->Grid->selectedIndex(), rubrikNr);
}

// A double click into the empty list starts a cost type with its number proposed; nothing typed,
// the window closes without a word and stores nothing.
TEST_F(RefTableTest, ANewCostTypeNobodyTypedIntoNeverKeepsTheWindowOpen)
{
    auto w = openWindow(ReferenceTableConfig(ReferenceTable::Kostart));
    ASSERT_TRUE(w->table()->isEmpty());
    QApplication::setActiveWindow(w.get());
    w->Grid->setFocus();
    DoubleClickAt(w->Grid->viewport(), w->Grid->viewport()->rect().center());
    ASSERT_EQ(w->table()->state(), dsInsert) << boxes->texts().join(u'|').toStdString();
    EXPECT_GT(w->table()->fieldByName(QStringLiteral("A_Nr"))->asInteger(), 0);

    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(w->table()->state(), dsBrowse);
    // A second table object reads what was stored, independent of the window's own table.
    Table stored(MandantDataPath, QStringLiteral("Kostart.DB"));
    stored.open();
    EXPECT_EQ(stored.recordCount(), 0);
}

// A double click on the empty room below the last row points at no row: the number of the row
// above is not put up for change, and the first close closes the window with the row as stored.
// On the row's number the question comes as before.
TEST_F(RefTableTest, ADoubleClickBelowTheLastRowLeavesTheRowAndTheFirstCloseCloses)
{
    addRow(QStringLiteral("Kostart.DB"), {{"A_ID", 1}, {"A_Nr", 4}, {"A_RubrikNr", 1}, {"A_Text", "Lohn"}});
    dm().TabKostart->refresh();
    auto w = openWindow(ReferenceTableConfig(ReferenceTable::Kostart));
    QApplication::setActiveWindow(w.get());
    w->Grid->setFocus();
    // The number column is the selected one, so a click that fell back on the current cell would
    // bring up the question.
    w->Grid->setSelectedIndex(w->Grid->columnIndexOfField(QStringLiteral("A_Nr")));

    // The question is first provoked on the number itself, which shows that the double click
    // works. The answer No leaves the 4 as it is, and the boxes are cleared so that the next check
    // sees only the click below the row.
    boxes->enqueue(MessageAnswer::No);
    DoubleClickField(w->Grid, QStringLiteral("A_Nr"));
    EXPECT_EQ(
        boxes->texts(), QStringList{QStringLiteral("Möchten Sie die Kostenartennummer wirklich ändern?")});
    boxes->clear();

    DoubleClickAt(w->Grid->viewport(), BelowLastRow(w->Grid));
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(w->table()->state(), dsBrowse);
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(boxes->texts(), QStringList());
    // Number and id are each found once, so the row was neither changed nor doubled.
    EXPECT_EQ(storedRows("Kostart.DB", "A_Nr", 4), 1);
    EXPECT_EQ(storedRows("Kostart.DB", "A_ID", 1), 1);
}
