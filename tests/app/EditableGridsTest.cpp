// Every editable grid of the program keeps the grid's habit: Down on the last row appends a row
// after it, and Esc on that untouched row takes it away again, leaving the stored rows as they were.
#include "ProgramWindowsFixture.h"
#include "masterdata/articles/Artikel.h"
#include "masterdata/articles/Lieferant.h"
#include "masterdata/objects/Notdienst.h"
#include "masterdata/objects/Objekt.h"
#include "masterdata/objects/Schluessel.h"
#include "masterdata/objects/Taetig.h"
#include "masterdata/partners/Adressbuch.h"
#include "masterdata/partners/Kunden.h"
#include "masterdata/reference/ReferenceTables.h"
#include "masterdata/staff/Personal.h"
#include "planning/tours/Touren.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "sales/delivery/LSEdit.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftEdit.h"
#include "sales/quotations/AngEdit.h"
#include "support/MouseRoads.h"
#include "support/TypeKeys.h"
#include "worktime/kinds/ZeitartEdit.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iostream>
#include <vector>

namespace
{

// Opens the program's windows one after the other and works their grids by keys and clicks,
// comparing the grid's model, its table and the stored rows. Both tests walk the same list from
// Cases(), find the grid by its object name and do their checks in a body passed to the case's
// open. A modal dialog that comes up meanwhile is closed by OpenedDialogs, so that it cannot hold
// up the run.
class EditableGrids : public ProgramWindows
{
};

// A grid and the way to its window. A window with several grids has a case for each of them, as
// the tour window has three. Without a refusal the grid is expected to append.
struct GridCase {
    const char* name;
    const char* grid;
    Open open;
    const char* refusal = nullptr; // the table's rule refuses new rows with this message
};

// Built on the first call and then shared by both tests, so a grid added here is covered by both.
// The second argument of NonModal is the form's own pointer; Modal takes just the call that shows
// the window. The document editors are opened on a numbered document, unlike a new one, whose grid
// would start empty.
const std::vector<GridCase>& Cases()
{
    static const std::vector<GridCase> cases = {
        {"customers", "GridKunden", NonModal<TF_Kunden>([] { ShowKundenForm(); }, F_Kunden)},
        {"objects", "GridObjekt", NonModal<TF_Objekt>([] { ShowObjektForm(); }, F_Objekt)},
        {"services of an object", "GridOTaetig", NonModal<TF_Objekt>([] { ShowObjektForm(); }, F_Objekt)},
        {"articles", "GridArtikel", NonModal<TF_Artikel>([] { ShowArtikelForm(0, 0); }, F_Artikel)},
        {"suppliers", "GridLieferant", NonModal<TF_Lieferant>([] { ShowLieferantForm(); }, F_Lieferant)},
        {"staff", "GridPersonal", NonModal<TF_Personal>([] { ShowPersonalForm(); }, F_Personal)},
        {"emergency services", "GridNotdienst",
            NonModal<TF_Notdienst>([] { ShowNotdienstForm(); }, F_Notdienst)},
        {"services", "GridTaetig", NonModal<TF_Taetig>([] { ShowTaetigForm(); }, F_Taetig)},
        {"addresses", "GridAdresse", NonModal<TF_Adress>([] { ShowAdressForm(); }, F_Adress)},
        {"tours", "GridTour", NonModal<TF_Tour>([] { ShowTourForm(); }, F_Tour)},
        {"objects of a tour", "GridTourObj", NonModal<TF_Tour>([] { ShowTourForm(); }, F_Tour)},
        {"staff of a tour", "GridTourPers", NonModal<TF_Tour>([] { ShowTourForm(); }, F_Tour)},
        {"keys", "GridSchluessel", Modal([] { ShowSchluesselForm(); })},
        {"cost types", "GridKostart", Modal([] { ShowKostartForm(); })},
        {"units", "GridMengEinh", Modal([] { ShowMengEinhForm(false); })},
        {"quotation lines", "GridAngSatz", Modal([] { EditAngebot(QStringLiteral("AN1")); })},
        {"order lines", "GridAuftSatz", Modal([] { EditAuftrag(QStringLiteral("AU1")); })},
        {"delivery-note lines", "GridLSSatz",
            Modal([] { EditLieferschein(QStringLiteral("LS1"), 0, false, 0, 0); })},
        {"invoice lines", "GridRechSatz", Modal([] { EditRechnung(QStringLiteral("*000001")); })},
        {"credit-note lines", "GridGsSatz", Modal([] { EditGutschrift(QStringLiteral("GS1")); })},
        {"template lines", "GridRgvSatz", Modal([] { EditRgv(1); })},
        {"incoming-invoice lines", "GridERSatz", Modal([] { EditER(QStringLiteral("ER1")); })},
        {"time kinds", "DBGrid1", Modal([] { ShowZeitartEdit(); }),
            "Sie können der Tabelle keine neuen Datensätze hinzufügen!"},
    };
    return cases;
}

// A dialog the keys open is noted and closed while the watch lives.
class OpenedDialogs
{
public:
    // The window under test is passed in because it may itself be the active modal widget, and
    // closing it would end the case early.
    explicit OpenedDialogs(QWidget* window)
    {
        // The tick is served by the event loop of a dialog as well, which frees a key press that
        // waits for that dialog to end. A dialog still open at the next tick is noted and closed
        // again, so a title can appear twice. The lambda holds this, and the connection ends with
        // watch_.
        QObject::connect(&watch_, &QTimer::timeout, [this, window] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != window) {
                titles << modal->windowTitle();
                modal->close();
            }
        });
        watch_.start(5);
    }
    // Declared before watch_ and so destroyed after it: a tick finds the list alive.
    QStringList titles;

private:
    QTimer watch_;
};

} // namespace

TEST_F(EditableGrids, DownOnTheLastRowAppendsAndEscTakesTheUntouchedRowAway)
{
    for (const GridCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Boxes left from the case before would otherwise be counted against this one.
        boxes->clear();
        c.open([&](QWidget* window) {
            auto* grid = window->findChild<DbGrid*>(QLatin1String(c.grid));
            ASSERT_NE(grid, nullptr) << c.grid;
            // Both links are checked, since the table is reached through the grid's data source
            // and used without a further test.
            ASSERT_TRUE(grid->dataSource() && grid->dataSource()->dataSet());
            Table* t = grid->dataSource()->dataSet();
            ASSERT_TRUE(t->isActive());
            grid->setFocus();
            QApplication::processEvents();
            // The grid's habit opens no dialog.
            OpenedDialogs opened(window);
            // Two counts are kept because they part during an insert: the model shows the new row,
            // the stored count must not. With 3 rows in the grid, Down has to give 4 in the model
            // and Esc 3 again.
            const int rows = grid->model()->rowCount();
            const int stored = storedRows(t);
            // Ctrl+End goes to the last row first, as Down elsewhere would just move on by one
            // row.
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(grid, Qt::Key_Down);
            QApplication::processEvents();
            if (c.refusal) {
                // Exactly one box with this text is expected. The text holds umlauts and is
                // therefore read as UTF-8. The box is cleared after the check, because the count
                // after the case must be 0 here too.
                EXPECT_EQ(boxes->texts(), QStringList{QString::fromUtf8(c.refusal)});
                boxes->clear();
                EXPECT_EQ(t->state(), dsBrowse);
                EXPECT_EQ(grid->model()->rowCount(), rows);
                // Leaves the body of this case alone; the loop goes on with the next grid.
                return;
            }
            EXPECT_EQ(t->state(), dsInsert);
            EXPECT_EQ(grid->model()->rowCount(), rows + 1);
            // Rows count from 0, so the old row count is the index of the appended row: with 3
            // rows before, the new one is row 3.
            EXPECT_EQ(t->currentRow(), rows) << "after the last row";
            QTest::keyClick(grid, Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_EQ(t->state(), dsBrowse);
            EXPECT_EQ(grid->model()->rowCount(), rows);
            // Compared with the count taken before the keys, so a row that Esc removed from view
            // but left in the table is noticed.
            EXPECT_EQ(storedRows(t), stored);
            EXPECT_TRUE(opened.titles.isEmpty()) << opened.titles.join('|').toStdString();
        });
        EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    }
}

// Every editable grid, on its first stored row: a word typed after a click on a cell of its first
// text column lands in that cell, and a word typed after a click on a yes/no cell sets it to "Nein"
// by its first letter, the cell never showing the word and no box telling of a wrong value.
TEST_F(EditableGrids, AWordTypedAfterAClickLandsInTheCellClickedAndAYesNoCellTakesOnlyItsValues)
{
    // The cells tried, as grid/field. Failures are gathered in the list below and judged at the
    // end, so that one run names the bad cells of the whole program and does not stop at the
    // first.
    QStringList swept;
    QStringList wrong;
    for (const GridCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        c.open([&](QWidget* window) {
            auto* grid = window->findChild<DbGrid*>(QLatin1String(c.grid));
            ASSERT_NE(grid, nullptr) << c.grid;
            Table* t = grid->dataSource()->dataSet();
            // A grid without a row has no cell to type into. The case is passed over in silence,
            // which is why the end of the test asks for two cells by name.
            if (!t->isActive() || t->isEmpty())
                return;
            OpenedDialogs opened(window);
            bool textDone = false;
            for (int column = 0; column < grid->columnCount(); ++column) {
                // The loop goes by the place of a column in the header. The model wants the
                // logical index, which differs once columns have been moved: if place 0 shows
                // section 2, the cell is in model column 2.
                const Field* f = grid->columnField(column);
                const bool yesNo = f && f->dataType() == ftBoolean && !f->isLookup();
                // A size of 3 is the least that holds "Neu" uncut. Lookup and other derived fields
                // are left out, as the word is later sought in the stored field of the same name.
                const bool text = f && f->dataType() == ftString && f->size() >= 3 && !f->isLookup()
                    && f->fieldKind() == fkData && !textDone;
                const QModelIndex cell = grid->model()->index(
                    qMax(0, t->currentRow()), grid->horizontalHeader()->logicalIndex(column));
                // A column without a field ends here as well, before f is used below. A hidden or
                // read-only text column does not count as the first one, since textDone is set
                // after typing.
                if (!(yesNo || text) || !grid->column(column).visible || !(cell.flags() & Qt::ItemIsEditable))
                    continue;
                const QString where = QLatin1String(c.grid) + u'/' + f->fieldName();
                // Taken before typing, because the change may move the row or drop it from the
                // grid's list. The id still finds it afterwards.
                const qint64 row = t->rowId();
                const QString name = f->fieldName();
                boxes->clear();
                grid->setFocus();
                // Another cell current before: the click is the first on its cell, and typing replaces
                // the value.
                grid->setSelectedIndex(column == 0 ? 1 : 0);
                ClickCell(grid, cell.row(), cell.column());
                QApplication::processEvents();
                // The yes/no word is longer on purpose: its N chooses "Nein", and the letters
                // after it must leave no trace. "Nein" does not contain "eu" while "Neumann" does,
                // and the check below relies on that.
                TypeFocused(yesNo ? QStringLiteral("Neumann") : QStringLiteral("Neu"));
                // Read before Tab, which leaves the cell and its editor. When the focus is not in
                // a line edit, shown stays empty.
                QWidget* typedInto = QApplication::focusWidget();
                const QString shown = qobject_cast<QLineEdit*>(typedInto)
                    ? qobject_cast<QLineEdit*>(typedInto)->text()
                    : QString();
                PressFocused(Qt::Key_Tab);
                // Tab may stay within the same row, so the row is brought out of editing here; the
                // stored value is read next.
                RunDbAction([t] { t->checkBrowseMode(); });
                QApplication::processEvents();
                swept << where;
                // As stored: a row set to "Nein" may leave a list of the active ones.
                Table stored(t->databaseName(), t->tableName());
                stored.open();
                // Looks for the row by its id, as its position in this table need not be the one
                // it has in the grid.
                for (stored.first(); !stored.eof() && stored.rowId() != row;)
                    stored.next();
                const Field* now = stored.findField(name);
                // A yes/no cell fails on one of four signs: a box came up, the typed letters were
                // visible, the field is empty, or it holds yes.
                if (yesNo
                    && (!boxes->texts().isEmpty() || shown.contains(QStringLiteral("eu")) || now->isNull()
                        || now->asBoolean()))
                    wrong << where + QStringLiteral(": shows \"") + shown + QStringLiteral("\", holds \"")
                            + now->asString() + QStringLiteral("\", boxes: ") + boxes->texts().join(u'|');
                if (text) {
                    // Set even when a rule refused the word, so one text column per grid is tried.
                    textDone = true;
                    // A rule of the table may refuse the word, with its box; else the cell holds it.
                    if (boxes->texts().isEmpty() && now->asString() != QStringLiteral("Neu"))
                        wrong << where + QStringLiteral(": holds \"") + now->asString() + u'"';
                }
                // A row still in edit or insert, for instance after a refused value, is given up
                // here, so that the next column starts from a table in browse.
                RunDbAction([t] {
                    if (t->state() != dsBrowse)
                        t->cancel();
                });
            }
            // Boxes of the last column, among them a permitted refusal, are not carried out of
            // this window.
            boxes->clear();
        });
    }
    std::cout << swept.join(u'\n').toStdString() << std::endl;
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    // An empty list of failures would also result if no cell had been tried. These two names show
    // that the sweep reached real cells; renaming the grid or the fields means changing them here.
    EXPECT_TRUE(swept.contains(QStringLiteral("GridKostart/A_Personal")));
    EXPECT_TRUE(swept.contains(QStringLiteral("GridKostart/A_Rubrikname")));
}
