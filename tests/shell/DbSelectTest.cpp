/*
 * Drives the modal table picker end to end against a small customer table and checks what it hands
 * back. Each picker call blocks while its dialog is open, so a test first sets up a ModalScript
 * whose lambda acts on the dialog, then makes the call and examines the key and sort field passed
 * by reference. Helpers at the top reach the dialog's controls by object name. The fixture's one
 * grid is lent to the dialog for each run and has to come back in its idle state, which several
 * tests confirm at the end.
 */
#include "shell/dialogs/DbSelect.h"

#include "CustomerTableFixture.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/source/DataSource.h"
#include "shell/dialogs/GridSearch.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/WidgetFind.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace
{

// Adds a short call for the plain picker to the customer table fixture, which supplies grid,
// window and dir.
class DbSelectTest : public CustomerTableTest
{
protected:
    // Runs the plain picker on K_Nr with the script's steps.
    bool pick(QVariant& key, QString& sortField, const QString& filter = {})
    {
        // Position 120, 90 and the title are fixed here and checked inside the dialog by the first
        // test. key and sortField go through by reference, so a test sees just what the picker
        // wrote to them.
        return SelectFromTable(grid, QStringLiteral("K_Nr"), key, 120, 90, QStringLiteral("Kunden auswählen"),
            dir.path(), QStringLiteral("Kunden.DB"), sortField, filter);
    }
};

// The picker's controls, found by name.
QWidget* dialog(QWidget* modal)
{
    // A wrong name is recorded as a failure but the widget is still returned, so the script can go
    // on and close the dialog.
    EXPECT_EQ(modal->objectName(), QStringLiteral("F_DbSelect"));
    return modal;
}

DbGrid* lentGrid(QWidget* dlg)
{
    return FindChildNamed<DbGrid>(dlg, "GridSelect");
}

QLineEdit* searchBox(QWidget* dlg)
{
    return FindChildNamed<QLineEdit>(dlg, "EditSearch");
}

void click(QWidget* dlg, const char* button)
{
    FindChildNamed<QPushButton>(dlg, button)->click();
}

// This is the table behind the dialog's grid, so moving it with next(), first() or last() changes
// the row that OK hands back.
Table* pickerTable(QWidget* dlg)
{
    return FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
}

// Reads from the table's current row rather than from grid cells, so the result does not depend on
// column order or on what is scrolled into view.
QVariant current(QWidget* dlg, const char* field)
{
    return pickerTable(dlg)->fieldByName(QLatin1String(field))->value();
}

// Reads the order while the dialog is still open; the caller's own sortField is checked only after
// the call returns.
QString sortFieldOf(QWidget* dlg)
{
    return qobject_cast<TF_DbSelect*>(dlg)->SortField;
}

// The section position is relative to the header's viewport, so the click goes there and not to
// the header itself. Five pixels in from the left edge keeps clear of the border, where a press
// can start a column resize.
void clickTitle(DbGrid* grid, int column)
{
    QHeaderView* titles = grid->horizontalHeader();
    const QPoint at(titles->sectionViewportPosition(column) + 5, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
}

// The idle state of the lent grid: back under its owner, hidden, without a data source, sortable
// and editable. A data source left set would tie the grid to the table of a finished dialog.
void expectGivenBack(DbGrid* grid, QWidget* owner)
{
    EXPECT_EQ(grid->parentWidget(), owner);
    EXPECT_TRUE(grid->isHidden());
    EXPECT_EQ(grid->dataSource(), nullptr);
    EXPECT_TRUE(grid->autoSort());
    EXPECT_FALSE(grid->isReadOnly());
}

} // namespace

// With an empty sortField the picker starts in the order of the key field, hence the sorted colour
// on column 0.
TEST_F(DbSelectTest, SearchesInTheOrderOfTheClickedColumnAndHandsBackTheKey)
{
    QVariant key = 30;
    QString sortField;
    ModalScript script{[&](QWidget* modal) {
        QWidget* dlg = dialog(modal);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Kunden auswählen"));
        EXPECT_EQ(dlg->size(), QSize(560, 300 + 41 + 43));
        EXPECT_EQ(dlg->pos(), QPoint(120, 90));
        EXPECT_FALSE(FindChildNamed<QWidget>(dlg, "PanelRE")->isVisible());
        DbGrid* g = lentGrid(dlg);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->isVisible());
        EXPECT_EQ(current(dlg, "K_Nr").toInt(), 30);
        EXPECT_EQ(g->columnTitleColor(0), SortedTitleColor());

        // Sorted by number: digits only; the nearest number at or above.
        QTest::keyClicks(searchBox(dlg), QStringLiteral("4x5"));
        // The x is dropped, leaving 45. No row has that number, so the search stops at 50, the
        // next one up.
        EXPECT_EQ(searchBox(dlg)->text(), QStringLiteral("45"));
        EXPECT_EQ(current(dlg, "K_Nr").toInt(), 50);

        clickTitle(g, 1);
        EXPECT_EQ(sortFieldOf(dlg), QStringLiteral("K_Match"));
        EXPECT_EQ(g->columnTitleColor(1), SortedTitleColor());
        // The box still holds 45 from the number search, so it is emptied before text is typed.
        // Lower-case "mü" then finds MÜLLER, umlaut included, and OK returns that row's number,
        // 20.
        searchBox(dlg)->clear();
        TypeText(searchBox(dlg), QStringLiteral("mü"));
        EXPECT_EQ(current(dlg, "K_Match").toString(), QStringLiteral("MÜLLER"));
        click(dlg, "btnOK");
    }};
    EXPECT_TRUE(pick(key, sortField));
    EXPECT_EQ(key.toInt(), 20);
    EXPECT_EQ(sortField, QStringLiteral("K_Match"));
    expectGivenBack(grid, &window);

    // The next run starts in the order handed back, on the given key.
    ModalScript again{[&](QWidget* modal) {
        QWidget* dlg = dialog(modal);
        // The order is handed back as the field name K_Match, while the table itself reports the
        // index name K_IMatch.
        EXPECT_EQ(pickerTable(dlg)->indexName(), QStringLiteral("K_IMatch"));
        EXPECT_EQ(current(dlg, "K_Nr").toInt(), 20);
        pickerTable(dlg)->next();
        click(dlg, "btnOK");
    }};
    EXPECT_TRUE(pick(key, sortField));
    EXPECT_EQ(key.toInt(), 30);
}

// The key and the order follow different rules on cancel: the key is written only on OK, the order
// in both cases.
TEST_F(DbSelectTest, CancelKeepsTheKeyButHandsBackTheNewOrder)
{
    // Button, Escape in the grid, Escape in the search box and closing the window must all end the
    // same way. std::function lets the four lambdas, each of its own type, share one array.
    const std::function<void(QWidget*)> cancels[] = {
        [](QWidget* dlg) { click(dlg, "btnCancel"); },
        [](QWidget* dlg) { QTest::keyClick(lentGrid(dlg), Qt::Key_Escape); },
        [](QWidget* dlg) { QTest::keyClick(searchBox(dlg), Qt::Key_Escape); },
        [](QWidget* dlg) { dlg->close(); },
    };
    for (const auto& cancel : cancels) {
        QVariant key = 30;
        QString sortField;
        ModalScript script{[&](QWidget* modal) {
            QWidget* dlg = dialog(modal);
            clickTitle(lentGrid(dlg), 3);
            pickerTable(dlg)->last();
            cancel(dlg);
        }};
        EXPECT_FALSE(pick(key, sortField));
        EXPECT_EQ(key.toInt(), 30);
        EXPECT_EQ(sortField, QStringLiteral("K_Datum"));
        expectGivenBack(grid, &window);
        // Clears the order remembered from this run, so the next way of cancelling starts from the
        // same state.
        ResetLastSort();
    }
}

TEST_F(DbSelectTest, StartRowFilterAndEmptyKey)
{
    struct Case {
        QVariant start;
        const char* filter;
        int startNr; // the row the dialog starts on
    };
    // The script confirms at once, so the key returned is the start row itself: a start of 99
    // comes back as 10.
    const Case cases[] = {
        {40, "", 40},
        {99, "", 10}, // not in the table: the first row
        {20, "K_Nr > 25", 30}, // filtered out: the first row of the filtered table
        {QVariant(), "", 10},
    };
    for (const Case& c : cases) {
        QVariant key = c.start;
        QString sortField;
        // No case expects -1, so a script that never ran would show up as a mismatch.
        int shown = -1;
        ModalScript script{[&](QWidget* modal) {
            QWidget* dlg = dialog(modal);
            shown = current(dlg, "K_Nr").toInt();
            // Enter in the search box presses OK.
            QTest::keyClick(searchBox(dlg), Qt::Key_Return);
        }};
        EXPECT_TRUE(pick(key, sortField, QString::fromLatin1(c.filter)));
        EXPECT_EQ(shown, c.startNr) << c.filter;
        EXPECT_EQ(key.toInt(), c.startNr);
    }

    // A row whose key field is empty gives a null key.
    QVariant match = QStringLiteral("MEIER");
    QString sortField;
    ModalScript script{[&](QWidget* modal) {
        QWidget* dlg = dialog(modal);
        EXPECT_EQ(current(dlg, "K_Match").toString(), QStringLiteral("MEIER"));
        // K_Match is the key field here, and its empty value sorts to the front, which puts row 50
        // first.
        pickerTable(dlg)->first();
        EXPECT_EQ(current(dlg, "K_Nr").toInt(), 50);
        click(dlg, "btnOK");
    }};
    EXPECT_TRUE(SelectFromTableUnfiltered(grid, QStringLiteral("K_Match"), match, 0, 0,
        QStringLiteral("Suchbegriff"), dir.path(), QStringLiteral("Kunden.DB"), sortField));
    // The call returns true even so: a caller has to check the key for null as well as the result.
    EXPECT_TRUE(match.isNull());
}

TEST_F(DbSelectTest, KeysFromAnywhereSearchAndArrowsGoToTheGrid)
{
    QVariant key = 60;
    QString sortField = QStringLiteral("K_Match");
    ModalScript script{[&](QWidget* modal) {
        QWidget* dlg = dialog(modal);
        DbGrid* g = lentGrid(dlg);
        // A date column takes no characters.
        clickTitle(g, 3);
        QTest::keyClicks(searchBox(dlg), QStringLiteral("12"));
        // The keys are swallowed because the order is now by date; the click on column 1 makes the
        // box accept text again.
        EXPECT_EQ(searchBox(dlg)->text(), QString());
        clickTitle(g, 1);
        QTest::keyClicks(searchBox(dlg), QStringLiteral("zie"));
        EXPECT_EQ(current(dlg, "K_Nr").toInt(), 60);

        // A letter typed outside the box starts a new search with that letter alone.
        g->setFocus();
        QTest::keyClick(g, Qt::Key_M);
        // The box held "zie" before; the new letter replaces it instead of making "zieM".
        EXPECT_EQ(searchBox(dlg)->text(), QStringLiteral("M"));
        EXPECT_EQ(current(dlg, "K_Match").toString(), QStringLiteral("MEIER"));
        EXPECT_EQ(dlg->focusWidget(), searchBox(dlg));
        // The key is sent straight to the button, to show that letters reach the search box from
        // there too.
        QTest::keyClick(FindChildNamed<QPushButton>(dlg, "btnOK"), Qt::Key_B);
        EXPECT_EQ(searchBox(dlg)->text(), QStringLiteral("B"));
        EXPECT_EQ(current(dlg, "K_Match").toString(), QStringLiteral("BECKER"));

        QTest::keyClick(searchBox(dlg), Qt::Key_Down);
        // Down only moves the focus; the current row stays on BECKER.
        EXPECT_EQ(dlg->focusWidget(), g);
        // The grid's double click confirms its row.
        const QRect row = g->visualRect(g->model()->index(g->currentIndex().row() + 1, 1));
        // visualRect gives viewport coordinates, so the click goes to the viewport. It lands one
        // row below BECKER, and the key 10 returned is that row's, so the double click moves to
        // the row before confirming it.
        DoubleClickAt(g->viewport(), row.center());
    }};
    EXPECT_TRUE(pick(key, sortField));
    EXPECT_EQ(key.toInt(), 10);
    EXPECT_EQ(sortField, QStringLiteral("K_Match"));
}

TEST_F(DbSelectTest, RichTextVariantShowsTheTextsOfTheRowAndLocatesByPrefix)
{
    QVariant key = 0;
    QString sortField;
    ModalScript script{[&](QWidget* modal) {
        QWidget* dlg = dialog(modal);
        EXPECT_TRUE(FindChildNamed<QWidget>(dlg, "PanelRE")->isVisible());
        // sortField is empty, yet the table is in K_Match order: the locate field decides the
        // order, and the prefix, not the key 0, decides the row.
        EXPECT_EQ(pickerTable(dlg)->indexName(), QStringLiteral("K_IMatch"));
        // "mu" ignoring case: Müller does not begin with it.
        EXPECT_EQ(current(dlg, "K_Nr").toInt(), 30);
        EXPECT_TRUE(FindChildNamed<QTextEdit>(dlg, "DBRichEdit1")->isVisible());
        EXPECT_TRUE(FindChildNamed<QTextEdit>(dlg, "DBRichEdit2")->isVisible());
        // The first text field passed to the call fills DBRichEdit1 and the second DBRichEdit2.
        // Both follow the current row, as the step to Ziegler shows.
        EXPECT_EQ(
            FindChildNamed<QTextEdit>(dlg, "DBRichEdit1")->toPlainText(), QStringLiteral("Tour Mutter"));
        EXPECT_EQ(
            FindChildNamed<QTextEdit>(dlg, "DBRichEdit2")->toPlainText(), QStringLiteral("Kontrolle Mutter"));
        pickerTable(dlg)->next();
        EXPECT_EQ(
            FindChildNamed<QTextEdit>(dlg, "DBRichEdit1")->toPlainText(), QStringLiteral("Tour Ziegler"));
        click(dlg, "btnOK");
    }};
    EXPECT_TRUE(SelectFromTableWithRtfUnfiltered(grid, QStringLiteral("K_Nr"), key, QStringLiteral("K_Match"),
        QStringLiteral("mu"), 0, 0, QStringLiteral("Taetigkeit auswählen"), dir.path(),
        QStringLiteral("Kunden.DB"), sortField, QStringLiteral("K_TextTour"),
        QStringLiteral("K_TextKontroll")));
    EXPECT_EQ(key.toInt(), 60);
    EXPECT_EQ(sortField, QStringLiteral("K_Match"));
    expectGivenBack(grid, &window);

    // Without a locate field it starts on the key; a blank second field shows only the left text.
    ResetLastSort();
    // Both the remembered order and the caller's string are cleared, so the K_Nr expected at the
    // end cannot be left over from the K_Match run.
    key = 40;
    sortField.clear();
    ModalScript again{[&](QWidget* modal) {
        QWidget* dlg = dialog(modal);
        EXPECT_EQ(current(dlg, "K_Nr").toInt(), 40);
        EXPECT_TRUE(FindChildNamed<QTextEdit>(dlg, "DBRichEdit1")->isVisible());
        EXPECT_FALSE(FindChildNamed<QTextEdit>(dlg, "DBRichEdit2")->isVisible());
        EXPECT_EQ(
            FindChildNamed<QTextEdit>(dlg, "DBRichEdit1")->toPlainText(), QStringLiteral("Kontrolle Becker"));
        click(dlg, "btnCancel");
    }};
    EXPECT_FALSE(SelectFromTableWithRtf(grid, QStringLiteral("K_Nr"), key, {}, {}, 0, 0, QStringLiteral("x"),
        dir.path(), QStringLiteral("Kunden.DB"), sortField, QStringLiteral("K_Aktiv = 'true'"),
        QStringLiteral("K_TextKontroll"), QStringLiteral("  ")));
    EXPECT_EQ(sortField, QStringLiteral("K_Nr"));
}

// Covers a missing table file and a malformed filter. No ModalScript is set up, since both calls
// must throw before a dialog waits for input. Key, order and grid must be as they were before.
TEST_F(DbSelectTest, ATableThatCannotOpenLeavesTheGridAlone)
{
    QVariant key = 1;
    QString sortField = QStringLiteral("K_Nr");
    EXPECT_THROW(SelectFromTableUnfiltered(grid, QStringLiteral("K_Nr"), key, 0, 0, QStringLiteral("x"),
                     dir.path(), QStringLiteral("Fehlt.DB"), sortField),
        EDatabaseError);
    EXPECT_THROW(pick(key, sortField, QStringLiteral("K_Nr >")), EDatabaseError);
    EXPECT_EQ(key.toInt(), 1);
    EXPECT_EQ(sortField, QStringLiteral("K_Nr"));
    expectGivenBack(grid, &window);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
