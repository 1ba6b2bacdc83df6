/*
 * Shows a table of short texts whose row 0 and column 0 are headings, and lets the user carry a
 * cell to another place in the same window. Callers address cells as column, then row, the reverse
 * of Qt's index order; texts live in a small model, while looks are asked of a hook at each paint.
 * A cell travels either by a left-button drag, with its position in the mime data, or by being
 * taken up with the right button and put down with a second press, with its position in a record
 * shared by every grid. Both ways end in the cellDropped signal, which changes no text here: its
 * receiver has to carry out the move.
 */
#include "platform/ui/grid/MonthGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

#include <algorithm>

namespace
{

const QString kMonthGridMime = QStringLiteral("application/x-verimo-monthgrid");

// The cell taken up with the right button: one at a time, as there is one mouse.
struct PendingMove {
    // Null means that no cell is taken up. A grid destroyed in the middle of a move clears it by
    // itself, so the move ends with it.
    QPointer<MonthGrid> source;
    int column = -1;
    int row = -1;
};

PendingMove& Pending()
{
    static PendingMove move;
    return move;
}

// findChildren does not return the widget it is called on, so a grid that is itself the window is
// added by hand.
QList<MonthGrid*> GridsOfWindow(QWidget* window)
{
    QList<MonthGrid*> grids = window->findChildren<MonthGrid*>();
    if (auto* self = qobject_cast<MonthGrid*>(window))
        grids.prepend(self);
    return grids;
}

// The source cell a drag carries; false when the data is none of ours.
bool DraggedCell(const QMimeData* mime, int& column, int& row)
{
    // The data reads "column;row": "5;12" is column 5, row 12. Absent data splits into one empty
    // part and fails the size test, and the outputs then keep their values.
    const QList<QByteArray> parts = mime->data(kMonthGridMime).split(';');
    if (!mime->hasFormat(kMonthGridMime) || parts.size() != 2)
        return false;
    column = parts[0].toInt();
    row = parts[1].toInt();
    return true;
}

// Room left and right of a cell's text.
constexpr int kTextMargin = 2;

// Used both for painting and for measuring names in setCellText, so that a bold or larger name
// gets the width it is painted with. A point size of 0 or less keeps the view's own size.
QFont CellFont(QFont font, const MonthGridCellStyle& style)
{
    font.setBold(style.bold);
    if (style.pointSize > 0)
        font.setPointSize(style.pointSize);
    return font;
}

// Paints a cell entirely by itself, without the base class, so a selected cell gets no highlight;
// the dotted line around the current cell is what marks it. The order matters: the background
// would cover whatever was drawn before it.
class MonthGridDelegate : public QStyledItemDelegate
{
public:
    explicit MonthGridDelegate(MonthGrid* grid)
        : QStyledItemDelegate(grid)
        , grid_(grid)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int column = index.column();
        const MonthGridCellStyle style = grid_->styleOf(column, index.row());
        const QRect r = option.rect;
        painter->save();
        painter->fillRect(r, style.background);
        if (style.raised) {
            painter->setPen(Qt::white);
            painter->drawLine(r.topLeft(), r.topRight());
            painter->setPen(Qt::gray);
            painter->drawLine(r.topRight(), r.bottomRight());
        }
        if (style.frame.isValid()) {
            painter->setPen(style.frame);
            // drawRect reaches one pixel beyond the rectangle's width and height. In a cell 20
            // pixels wide, 0 to 19, this outline runs from 1 to 18 and the next from 2 to 17: a
            // frame two pixels thick, one pixel inside the cell.
            painter->drawRect(r.adjusted(1, 1, -2, -2));
            painter->drawRect(r.adjusted(2, 2, -3, -3));
        }
        const QFont font = CellFont(option.font, style);
        painter->setFont(font);
        painter->setPen(style.foreground);
        const QRect textRect = r.adjusted(kTextMargin, 0, -kTextMargin, 0);
        QString text = index.data().toString();
        // A name cut by its column says so; a day's figure stays as it is.
        if (column == 0)
            text = QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width());
        painter->drawText(textRect, int(style.alignment), text);
        if (grid_->currentIndex() == index && grid_->hasFocus()) {
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    MonthGrid* grid_;
};

} // namespace

// Holds the texts row after row in one vector: with 32 columns, column 5 of row 2 is at 2 * 32 + 5
// = 69. The vector's size has to stay columns times rows, as data() relies on the index alone.
class MonthGridModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return cells_[size_t(index.row()) * size_t(columns_) + size_t(index.column())];
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        // Headings can be clicked but not selected, so neither mouse nor keys make them the
        // selected cell.
        if (index.row() == 0 || index.column() == 0)
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    }

    // Drops all texts and invalidates every index handed out before, the current cell included.
    // Negative sizes count as 0.
    void resize(int columns, int rows)
    {
        beginResetModel();
        columns_ = std::max(columns, 0);
        rows_ = std::max(rows, 0);
        cells_.assign(size_t(columns_) * size_t(rows_), QString());
        endResetModel();
    }

    bool contains(int column, int row) const
    {
        return column >= 0 && row >= 0 && column < columns_ && row < rows_;
    }

    // A position outside the grid is ignored, and an unchanged text sends no signal, so refilling
    // with the same values causes no repaint.
    void setText(int column, int row, const QString& text)
    {
        if (!contains(column, row))
            return;
        QString& cell = cells_[size_t(row) * size_t(columns_) + size_t(column)];
        if (cell == text)
            return;
        cell = text;
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }

    QString text(int column, int row) const
    {
        return contains(column, row) ? cells_[size_t(row) * size_t(columns_) + size_t(column)] : QString();
    }

    // Empties the texts but keeps the size, so indexes, current cell and column widths survive. An
    // empty grid has no first or last index to report, hence the test before the signal.
    void clear()
    {
        std::fill(cells_.begin(), cells_.end(), QString());
        if (rows_ > 0 && columns_ > 0)
            emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1), {Qt::DisplayRole});
    }

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<QString> cells_;
};

MonthGrid::MonthGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new MonthGridModel(this))
{
    setModel(model_);
    setItemDelegate(new MonthGridDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own drag and drop stays off; the mouse and drag handlers below do it instead. This also
    // refuses drops, so setCellDragEnabled has to turn them on again.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // Without tracking, moves with no button held would not arrive, and both cellHovered and the
    // cursor of a taken-up cell depend on them.
    setMouseTracking(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setDefaultRowHeight(20);
    setDefaultColumnWidth(24);
    connect(this, &QTableView::clicked, this,
        [this](const QModelIndex& i) { emit cellClicked(i.column(), i.row()); });
    connect(this, &QTableView::doubleClicked, this,
        [this](const QModelIndex& i) { emit cellDoubleClicked(i.column(), i.row()); });
}

MonthGrid::~MonthGrid() = default;

void MonthGrid::setGridSize(int columns, int rows)
{
    namesWidest_ = 0;
    // A grid refilled by its own click keeps its model: a reset would drop the pressed cell, and
    // the second click of a double click would then count as a first one.
    if (columns == model_->columnCount() && rows == model_->rowCount()) {
        model_->clear();
        return;
    }
    // Read before the reset, so that the name column's width carries over to the new size. It is 0
    // while there are no columns, and then the header's default is taken.
    const int width0 = columnWidth(0);
    model_->resize(columns, rows);
    if (columns > 0)
        setColumnWidth(0, width0 > 0 ? width0 : horizontalHeader()->defaultSectionSize());
    fitNameColumn();
}

// The hook comes last and so can overrule the heading look. Nothing is kept: it is asked at every
// paint and for every measured name, so it should be quick.
MonthGridCellStyle MonthGrid::styleOf(int column, int row) const
{
    MonthGridCellStyle style;
    if (row == 0 || column == 0) {
        style.background = palette().color(QPalette::Button);
        style.raised = true;
    }
    if (cellStyle)
        cellStyle(column, row, style);
    return style;
}

// Has to be set before the names are filled in, since setCellText measures them only while a least
// width is set. A value of 0 or less turns the fitting off and leaves the column as it is.
void MonthGrid::setNameColumnWidth(int least)
{
    namesLeast_ = least;
    fitNameColumn();
}

// Gives column 0 the width of its widest name, limited to what the visible day columns leave, but
// at least namesLeast_. With a least of 100, a view of 800 and days taking 600, the room is 200: a
// widest name of 150 gets 150, one of 260 gets 200, one of 60 gets 100. Where the least exceeds
// the room, the grid is wider than its view.
void MonthGrid::fitNameColumn()
{
    if (namesLeast_ <= 0 || model_->columnCount() == 0)
        return;
    int days = 0;
    for (int c = 1; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c))
            days += columnWidth(c);
    const int room = viewport()->width() - days;
    const int width = std::max(namesLeast_, std::min(namesWidest_, room));
    if (width != columnWidth(0))
        setColumnWidth(0, width);
}

void MonthGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitNameColumn();
}

int MonthGrid::columnCount() const
{
    return model_->columnCount();
}

int MonthGrid::rowCount() const
{
    return model_->rowCount();
}

void MonthGrid::setCellText(int column, int row, const QString& text)
{
    model_->setText(column, row, text);
    if (column != 0 || namesLeast_ <= 0)
        return;
    const QFontMetrics metrics(CellFont(font(), styleOf(column, row)));
    // A text 96 pixels wide asks for 96 + 2 * 2 + 1 = 101. The value only grows here: a shorter
    // name put in place of a long one does not narrow the column until the grid is cleared or
    // sized anew.
    namesWidest_ = std::max(namesWidest_, metrics.horizontalAdvance(text) + 2 * kTextMargin + 1);
    fitNameColumn();
}

QString MonthGrid::cellText(int column, int row) const
{
    return model_->text(column, row);
}

void MonthGrid::clearCells()
{
    model_->clear();
    // The column keeps its width for now; the names set next fit it again.
    namesWidest_ = 0;
}

void MonthGrid::setColumnWidth0(int pixels)
{
    setColumnWidth(0, pixels);
}

void MonthGrid::setDefaultColumnWidth(int pixels)
{
    const int width0 = columnWidth(0);
    horizontalHeader()->setDefaultSectionSize(pixels);
    for (int c = 1; c < model_->columnCount(); ++c)
        setColumnWidth(c, pixels);
    // A new default size makes the header resize its sections, the name column among them, so its
    // width is put back. It is not fitted to the new day widths until a name is set, the grid is
    // resized or setNameColumnWidth is called.
    if (model_->columnCount() > 0 && width0 > 0)
        setColumnWidth(0, width0);
}

void MonthGrid::setDefaultRowHeight(int pixels)
{
    verticalHeader()->setDefaultSectionSize(pixels);
}

// Headings and positions outside the grid are ignored, and the current cell then stays where it
// was.
void MonthGrid::setCurrentCell(int column, int row)
{
    if (!model_->contains(column, row) || column == 0 || row == 0)
        return;
    setCurrentIndex(model_->index(row, column));
}

int MonthGrid::currentColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

int MonthGrid::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void MonthGrid::setCellDragEnabled(bool enabled)
{
    cellDrag_ = enabled;
    setAcceptDrops(enabled);
    viewport()->setAcceptDrops(enabled);
}

void MonthGrid::dropCell(MonthGrid* source, int sourceColumn, int sourceRow, int column, int row)
{
    if (!source || !model_->contains(column, row))
        return;
    emit cellDropped(source, sourceColumn, sourceRow, column, row);
}

// True in every grid of the source's window, not just in the source, so that any of them can put
// the cell down or cancel the move.
bool MonthGrid::movePending() const
{
    const PendingMove& move = Pending();
    return move.source && move.source->window() == window();
}

void MonthGrid::cancelMove()
{
    if (!movePending())
        return;
    // Read before the record is cleared, which takes the source with it.
    QWidget* owner = Pending().source->window();
    Pending() = {};
    for (MonthGrid* grid : GridsOfWindow(owner))
        grid->viewport()->unsetCursor();
}

// Decides the cursor of a taken-up cell as well as the answer to a drag. Without a canDrop hook
// every cell of a grid in the same window will do, headings and the source cell included.
bool MonthGrid::dropAllowed(MonthGrid* source, int sourceColumn, int sourceRow, const QModelIndex& at) const
{
    if (!cellDrag_ || !source || source->window() != window() || !at.isValid())
        return false;
    return !canDrop || canDrop(source, sourceColumn, sourceRow, at.column(), at.row());
}

void MonthGrid::showMoveCursor(const QPoint& pos)
{
    const PendingMove& move = Pending();
    const bool allowed = dropAllowed(move.source, move.column, move.row, indexAt(pos));
    viewport()->setCursor(allowed ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void MonthGrid::takeUp(const QModelIndex& at, const QPoint& pos)
{
    // Copied out of the index first, because a receiver of the signals below may refill the grid.
    const int column = at.column();
    const int row = at.row();
    setCurrentCell(column, row);
    // The view never sees this right press, so the click is announced here, and before
    // canStartDrag: a cell that may not be moved is still chosen and clicked.
    emit cellClicked(column, row);
    if (canStartDrag && !canStartDrag(column, row))
        return;
    Pending() = {this, column, row};
    // Every grid of the window shows that a cell travels, before the mouse reaches it.
    for (MonthGrid* grid : GridsOfWindow(window()))
        grid->viewport()->setCursor(Qt::ForbiddenCursor);
    // The cell under the mouse may already be a permitted target, so this grid's cursor is set
    // once more.
    showMoveCursor(pos);
}

void MonthGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex at = indexAt(pos);
    if (cellDrag_ && movePending()) {
        // Any button puts the cell down; beside the cells it is let go.
        const PendingMove move = Pending();
        // The move ends before the drop is announced, so receivers find no move pending and the
        // cursors normal. The copy above is needed because this clears the shared record.
        cancelMove();
        event->accept();
        // Set before dropCell, since a receiver that opens a box handles events, possibly this
        // button's release, before it returns.
        swallowRelease_ = true;
        if (at.isValid())
            dropCell(move.source, move.column, move.row, at.column(), at.row());
        return;
    }
    if (cellDrag_ && event->button() == Qt::RightButton) {
        event->accept();
        swallowRelease_ = true;
        if (at.isValid() && at.row() > 0 && at.column() > 0)
            takeUp(at, pos);
        return;
    }
    // A release lost to a box the last move opened is not waited for.
    swallowRelease_ = false;
    pressPos_ = pos;
    pressIndex_ = at;
    QTableView::mousePressEvent(event);
}

void MonthGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex at = indexAt(pos);
    // Sent once on entering a cell. Leaving for the empty area is not reported, and coming back to
    // the same cell sends nothing.
    if (at.isValid() && at != hovered_) {
        hovered_ = at;
        emit cellHovered(at.column(), at.row());
    }
    if (movePending()) {
        showMoveCursor(pos);
        return;
    }
    // The distance is the sum of both directions: with a start distance of 10, 6 right and 4 down
    // start a drag, 5 and 4 do not. The base class is not called, so pulling the mouse does not
    // move the selection.
    if (!cellDrag_ || !(event->buttons() & Qt::LeftButton) || !pressIndex_.isValid()
        || (pos - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    const int column = pressIndex_.column();
    const int row = pressIndex_.row();
    // Forgotten before the hook is asked, so one press asks once and starts at most one drag, even
    // when refused.
    pressIndex_ = {};
    if (canStartDrag && !canStartDrag(column, row))
        return;
    auto* mime = new QMimeData;
    mime->setData(kMonthGridMime, QStringLiteral("%1;%2").arg(column).arg(row).toLatin1());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // Returns only when the drag is over; the target grid has sent cellDropped by then. Qt deletes
    // the drag object, and the mime data with it.
    drag->exec(Qt::MoveAction);
}

void MonthGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of a press that took a cell up or put it down is no click.
    if (swallowRelease_) {
        swallowRelease_ = false;
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void MonthGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click of a move is a press of its own, not a double click on the cell.
    if (cellDrag_ && (movePending() || event->button() == Qt::RightButton)) {
        mousePressEvent(event);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void MonthGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && movePending()) {
        cancelMove();
        // Accepted, so that Escape ends the move without also closing a dialog around the grid.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Checks only where the drag comes from, not the cell under it: refusing here would keep
// dragMoveEvent from being asked about the other cells. A drag from another program has no source
// widget and is refused.
void MonthGrid::dragEnterEvent(QDragEnterEvent* event)
{
    auto* source = qobject_cast<MonthGrid*>(event->source());
    if (cellDrag_ && event->mimeData()->hasFormat(kMonthGridMime) && source && source->window() == window())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MonthGrid::dragMoveEvent(QDragMoveEvent* event)
{
    int column = 0;
    int row = 0;
    if (DraggedCell(event->mimeData(), column, row)
        && dropAllowed(
            qobject_cast<MonthGrid*>(event->source()), column, row, indexAt(event->position().toPoint())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MonthGrid::dropEvent(QDropEvent* event)
{
    auto* source = qobject_cast<MonthGrid*>(event->source());
    const QModelIndex at = indexAt(event->position().toPoint());
    int column = 0;
    int row = 0;
    // Tested again, as the drop decides by its own position.
    if (!DraggedCell(event->mimeData(), column, row) || !dropAllowed(source, column, row, at)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dropCell(source, column, row, at.column(), at.row());
}

void MonthGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // A reset leaves no current cell, and that is not announced.
    if (current.isValid())
        emit currentCellChanged(current.column(), current.row());
}
