/*
 * Sets up, fills and draws the tables of the rights editors. The cell text is the only state:
 * filling writes the mark or an empty text, and the delegate reads that text again to choose
 * colour and indent. SetupStringGrid() has to run first, because it creates the items that
 * SetGridText() writes to. Rows count from 0 but functions and slots from 1, so the filling
 * functions subtract 1 and FunctionOfRow() goes the other way.
 */
#include "shell/rights/RightsGrid.h"

#include "core/startup/Rights.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QTableWidget>

namespace
{

// Written when filling and compared when painting; a cell with any other text is drawn as an
// ordinary one.
const QString kGridMark = QStringLiteral("*");

// Turns the Space key into the grid's own cellClicked signal, so a window handles keyboard and
// mouse in the same slot. It is a child of the grid and is deleted with it.
class SpaceClicker : public QObject
{
public:
    explicit SpaceClicker(QTableWidget* grid)
        : QObject(grid)
        , grid_(grid)
    {
        grid->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == grid_ && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && grid_->currentRow() >= 0) {
            emit grid_->cellClicked(grid_->currentRow(), grid_->currentColumn());
            // Consuming the key keeps the table from also handling Space itself. Without a current
            // cell the row is -1 and the key passes on.
            return true;
        }
        return false;
    }

private:
    QTableWidget* grid_;
};

} // namespace

RightsCellDelegate::RightsCellDelegate(int firstDataColumn, QObject* parent)
    : QStyledItemDelegate(parent)
    , firstDataColumn_(firstDataColumn)
{
}

void RightsCellDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data().toString();
    const bool fixed = index.column() < firstDataColumn_;
    const bool marked = !fixed && text == kGridMark;
    // A marked cell stays yellow even when selected; the focus frame below still shows where the
    // user is.
    const bool selected = (option.state & QStyle::State_Selected) && !fixed && !marked;
    QColor background = fixed ? option.palette.color(QPalette::Button) : QColor(Qt::white);
    if (marked)
        background = QColor(Qt::yellow);
    else if (selected)
        background = option.palette.color(QPalette::Highlight);
    // The view uses the same painter for the other cells, so pen changes must not outlast this
    // one.
    painter->save();
    painter->fillRect(option.rect, background);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        // The pen is 2 pixels wide and centred on the line, so the frame is drawn 1 pixel inside
        // to stay within the cell.
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    }
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const int indent = marked ? 24 : 4;
    // The text is shortened to the space it is drawn in: a 56 pixel cell leaves 56 - 4 - 2 = 50.
    painter->drawText(option.rect.adjusted(indent, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
        option.fontMetrics.elidedText(text, Qt::ElideRight, option.rect.width() - indent - 2));
    painter->restore();
}

int SetupStringGrid(
    QTableWidget* grid, const QStringList& headings, const QList<int>& widths, int rows, int firstDataColumn)
{
    grid->setColumnCount(int(headings.size()));
    grid->setRowCount(rows);
    grid->setHorizontalHeaderLabels(headings);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A view does not take ownership of its delegate, so the grid is made its parent.
    grid->setItemDelegate(new RightsCellDelegate(firstDataColumn, grid));
    // A heading is never cut: the column is at least as wide as its heading needs.
    const QFontMetrics header(grid->horizontalHeader()->font());
    // Frame and scroll bar are counted in from the start, so the columns still fit when the
    // vertical scroll bar appears.
    int total = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    for (int c = 0; c < headings.size(); ++c) {
        // value() gives 0 for a missing entry, so a shorter list of widths is allowed. A width of
        // 56 with a heading of 50 pixels becomes 66.
        const int width = qMax(widths.value(c), header.horizontalAdvance(headings[c]) + 16);
        grid->setColumnWidth(c, width);
        total += width;
    }
    for (int r = 0; r < rows; ++r) {
        // A new table has no items; with one in each cell, later filling only has to change texts.
        for (int c = 0; c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem);
    }
    grid->setMinimumWidth(total);
    return total;
}

void SetGridText(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
}

QString GridText(const QTableWidget* grid, int row, int column)
{
    // A cell without an item, such as one outside the grid, reads as an empty text.
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void ClickCellsWithSpace(QTableWidget* grid)
{
    new SpaceClicker(grid);
}

void SetupRightsGrid(QTableWidget* grid)
{
    const QStringList headings = {QStringLiteral("Rechtebezeichnung"), QStringLiteral("ansehen"),
        QStringLiteral("drucken"), QStringLiteral("ändern"), QStringLiteral("erzeugen"),
        QStringLiteral("exportieren"), QStringLiteral("löschen")};
    // The names are longer than the old 120 pixels in most fonts; they get what they need.
    int nameWidth = 120;
    for (int f = FirstRightFunction; f <= LastRightFunction; ++f)
        nameWidth = qMax(nameWidth, grid->fontMetrics().horizontalAdvance(RightsFunctionName(f)) + 12);
    // Function numbers start at 1, so the last number is also the number of rows; column 0 with
    // the names is the fixed one.
    SetupStringGrid(grid, headings, {nameWidth, 56, 56, 56, 56, 56, 56}, LastRightFunction, 1);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The name column takes up spare width, and the six narrow columns keep theirs.
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int f = FirstRightFunction; f <= LastRightFunction; ++f)
        SetGridText(grid, f - 1, 0, RightsFunctionName(f));
}

void FillRightsGrid(QTableWidget* grid, const TRightsBytes& rights)
{
    for (int f = FirstRightFunction; f <= LastRightFunction; ++f) {
        // Column 3 tests 1u << 2 = 4, the same bit RightBitOfColumn() gives for a click there.
        // Missing rights are written as empty text, which removes the marks of the record shown
        // before.
        for (int c = 1; c <= 6; ++c)
            SetGridText(grid, f - 1, c, (rights[f] & (1u << (c - 1))) ? kGridMark : QString());
    }
}

TRightFunction FunctionOfRow(int row)
{
    // Row 0 gives function 1. A row of -1 gives 0, which the click rules refuse as out of range.
    return row + FirstRightFunction;
}

void FillGroupNames(QTableWidget* grid, int column)
{
    for (int slot = 1; slot <= GroupSlotCount; ++slot) {
        TUserRecord group;
        // A slot without a group gets an empty text, so filling again also removes the name of a
        // deleted group.
        SetGridText(grid, slot - 1, column, GetGroupByIndex(slot, group) ? group.name : QString());
    }
}
