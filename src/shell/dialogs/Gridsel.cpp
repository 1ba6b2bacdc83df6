/*
 * Lets the user pick one row of a list of semicolon-separated lines and returns the text of one
 * column. SelectFromGrid builds the dialog, sizes it from the titles, fills the table, selects the
 * start row and then runs it. OK and double click both copy the value cell into Result before they
 * accept; any other ending returns an empty string. Sorting moves the table's rows only, so the
 * choice is read from the table and never looked up in the list.
 */
#include "shell/dialogs/Gridsel.h"

#include "core/base/CommonWindow.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/TableFreeRoom.h"
#include "platform/ui/window/WindowFrame.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace
{

constexpr int kTopPanelHeight = 33;
constexpr int kBottomPanelHeight = 39;
constexpr int kDefaultColWidth = 100;
constexpr int kDefaultRowHeight = 24;
constexpr int kGridLineWidth = 1;
constexpr int kMaxFormWidth = 640;
constexpr int kMaxFormHeight = 480;
constexpr int kMinGridWidth = 180;
constexpr int kMinGridHeight = 140;

// Ends the titles with ";" so that counting the semicolons counts the columns: "A;B" becomes
// "A;B;", two columns. An empty list gives ";", one column without a title.
QString titleLine(const QStringList& list)
{
    QString line = list.value(0);
    if (!line.endsWith(QLatin1Char(';')))
        line += QLatin1Char(';');
    return line;
}

// The place that keeps a window of that extent inside [0, limit); negative keeps the design.
int keptOnScreen(int wanted, int extent, int limit)
{
    if (wanted < 0)
        return wanted;
    // With wanted 700, extent 300 and limit 800 the place is 500. The outer max comes last, so a
    // window larger than the limit starts at 0.
    return std::max(0, std::min(wanted, limit - extent));
}

} // namespace

int GridListColumnCount(const QStringList& list)
{
    return int(titleLine(list).count(QLatin1Char(';')));
}

TGridselDlg::TGridselDlg(QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, "GridselDlg", QStringLiteral("Auswahl"));
    // Caps later resizes too: SelectFromGrid gets no more than 640 by 480, whatever maximum its
    // caller allows.
    setMaximumSize(kMaxFormWidth, kMaxFormHeight);
    resize(330, 239);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PanelTop = NewNamed<QFrame>("PanelTop", this);
    PanelTop->setFixedHeight(kTopPanelHeight);
    layout->addWidget(PanelTop);

    Grid = NewNamed<QTableWidget>("Grid", this);
    Grid->setMinimumSize(kMinGridWidth, kMinGridHeight);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    Grid->horizontalHeader()->setDefaultSectionSize(kDefaultColWidth);
    Grid->horizontalHeader()->setHighlightSections(false);
    Grid->horizontalHeader()->setSectionsClickable(true);
    layout->addWidget(Grid, 1);
    // Column widths come from the titles; room the window has beside them goes to cut cells.
    GiveFreeRoomToCutCellsAlways(*Grid);

    PanelBottom = NewNamed<QFrame>("PanelBottom", this);
    PanelBottom->setFixedHeight(kBottomPanelHeight);
    auto* bottom = new QHBoxLayout(PanelBottom);
    // The strip is only a little higher than its buttons: no margins above and below them.
    bottom->setContentsMargins(8, 0, 8, 0);
    // This call sets BitBtn1 and CancelBtn, so the connection to BitBtn1 has to follow it.
    FillOkCancelRow(this, bottom, BitBtn1, CancelBtn,
        {.okName = "BitBtn1", .cancelName = "CancelBtn", .placement = OkCancelLook::Apart});
    layout->addWidget(PanelBottom);

    // Result must be filled before accept() ends the exec() in SelectFromGrid.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { GridDblClick(); });
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TGridselDlg::GridMouseDown);
}

void TGridselDlg::GridMouseDown(int column)
{
    if (column < 0 || column >= Grid->columnCount())
        return;
    // Worked out before SortColumn is overwritten. From column 0 ascending, a click on 0 gives
    // descending and another one ascending again; a click on column 2 starts ascending.
    SortAscending = column != SortColumn || !SortAscending;
    SortColumn = column;
    // Both orders compare plain text, case-sensitive and by character code, so "10" comes before
    // "9".
    if (SortAscending)
        SortGridRows(Grid, column, [](const QString& a, const QString& b) { return QString::compare(a, b); });
    else
        SortGridRows(Grid, column, [](const QString& a, const QString& b) { return QString::compare(b, a); });
    GridDrawCell();
}

void TGridselDlg::GridDrawCell()
{
    // Every title is set anew, as the empty brush is what takes the colour off the column sorted
    // before.
    for (int c = 0; c < Grid->columnCount(); ++c)
        if (QTableWidgetItem* title = Grid->horizontalHeaderItem(c))
            title->setBackground(c == SortColumn ? QBrush(Qt::cyan) : QBrush());
}

void TGridselDlg::OKBtnClick()
{
    // The current row is the row as shown, after any sorting. Without one Result stays as it is,
    // and the callers accept all the same. A ValueColumn outside the table has no cell and gives
    // an empty text.
    const int row = Grid->currentRow();
    if (row < 0 || row >= Grid->rowCount())
        return;
    const QTableWidgetItem* cell = Grid->item(row, ValueColumn);
    Result = cell ? cell->text() : QString();
}

void TGridselDlg::GridDblClick()
{
    OKBtnClick();
    accept();
}

void TGridselDlg::FormActivate()
{
    // Runs at each activation, not just the first. QRect's right() and bottom() are the last
    // pixels inside, hence the + 1: a screen 1920 wide from 0 has right() 1919 and limit 1920.
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 800, 600);
    const QRect frame = WindowFrame::frame(*this);
    const int left = keptOnScreen(FormLeft, frame.width(), screen.right() + 1);
    const int top = keptOnScreen(FormTop, frame.height(), screen.bottom() + 1);
    // Each direction is decided alone: with only FormLeft given, the window keeps its present top.
    if (left >= 0 || top >= 0)
        WindowFrame::placeFrame(*this, QPoint(left >= 0 ? left : frame.left(), top >= 0 ? top : frame.top()));
    Grid->setFocus();
}

void TGridselDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event comes when the window gains and when it loses activation; only the gain counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

QString SelectFromGrid(const QStringList& list, const QString& caption, int left, int top, int maxWidth,
    int maxGridHeight, int widthColumns, int valueColumn, int startRow, bool sortRows)
{
    auto dlg = std::make_unique<TGridselDlg>();
    QTableWidget* grid = dlg->Grid;
    dlg->ValueColumn = valueColumn;
    // Mean character width over a sample of 32 characters. The division rounds down, so 1 is
    // added: 290 pixels give 9 + 1 = 10.
    dlg->CharWidth
        = QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("ABCDEFGMMMMMMMMWWWW1234500000III"))
            / 32
        + 1;
    dlg->setWindowTitle(caption);

    // The closing ";" makes one part more than there are columns, so titles.at(c) below stays in
    // range.
    const QStringList titles = titleLine(list).split(QLatin1Char(';'));
    const int columns = GridListColumnCount(list);
    const int rows = int(list.size()); // line 0 is the title row
    grid->setColumnCount(columns);
    grid->setRowCount(std::max(0, rows - 1));
    int formWidth = 24;
    for (int c = 0; c < columns; ++c) {
        // With a CharWidth of 10 the title "Name" asks for 40 pixels; column 0 is raised to 100, a
        // later column stays at 40.
        int width = int(titles.at(c).size()) * dlg->CharWidth;
        if (c == 0)
            width = std::max(width, kDefaultColWidth);
        grid->setColumnWidth(c, width);
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(titles.at(c)));
        if (c < widthColumns)
            formWidth += width + kGridLineWidth;
    }
    formWidth = std::min(formWidth, maxWidth);
    // The title line counts as a row: 11 lines make 11 * 25 + 2 = 277 pixels. With a maxGridHeight
    // of 200 the grid gets 200, and the window 33 + 200 + 39 = 272.
    const int gridHeight = std::min(rows * (kDefaultRowHeight + kGridLineWidth) + 2, maxGridHeight);
    dlg->resize(std::max(formWidth, kMinGridWidth),
        kTopPanelHeight + std::max(gridHeight, kMinGridHeight) + kBottomPanelHeight);
    // Only stored here; the window is moved when it becomes active.
    dlg->FormLeft = left;
    dlg->FormTop = top;

    for (int r = 1; r < rows; ++r) {
        // A line with fewer parts than columns gets empty cells, surplus parts are dropped.
        const QStringList parts = list.at(r).split(QLatin1Char(';'));
        for (int c = 0; c < columns; ++c)
            grid->setItem(r - 1, c, new QTableWidgetItem(parts.value(c)));
    }
    // Done before the start row is selected, so with sortRows startRow counts the rows in sorted
    // order.
    if (sortRows)
        SortGridRows(grid, 0, [](const QString& a, const QString& b) { return QString::compare(a, b); });
    dlg->GridDrawCell();

    // Of 5 lines, startRow 3 selects table row 2, while 0 or 5 falls back to the first row. A list
    // with titles only has nothing to select.
    const int start = startRow <= 0 || startRow >= rows ? 1 : startRow;
    if (start < rows) {
        grid->setCurrentCell(start - 1, 0);
        grid->scrollToItem(grid->item(start - 1, 0), QAbstractItemView::PositionAtTop);
    }
    if (dlg->exec() != QDialog::Accepted)
        return {};
    return dlg->Result;
}

QString PickFromGrid(const QStringList& list, const QString& title, int left, int startRow, int resultColumn,
    int width, int height, int top)
{
    // Nearly all arguments are plain integers, so a swapped pair would still compile: check both
    // signatures when changing either.
    return SelectFromGrid(
        list, title, left, top, width, height, GridListColumnCount(list), resultColumn, startRow);
}
