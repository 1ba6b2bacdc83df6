/*
 * Breaks a vertical box layout into side-by-side columns when its height runs short. columnsFor
 * works out the split for a height, and the size methods, columnCount and setGeometry all build on
 * it, so measuring and placing agree. The shared state is height_, the height of the last
 * setGeometry: sizes asked for before then assume a single column. When a new height changes the
 * number of columns, the layout invalidates itself so that its width is asked for again.
 */
#include "platform/ui/window/FlowingColumn.h"

#include <QLayoutItem>
#include <QWidget>

#include <algorithm>

FlowingColumn::FlowingColumn(QWidget* parent)
    : QVBoxLayout(parent)
{
}

int FlowingColumn::gap() const
{
    // A negative spacing, Qt's mark for none set, would make neighbours overlap, so it counts as
    // 0.
    return std::max(0, spacing());
}

QList<FlowingColumn::Column> FlowingColumn::columnsFor(int height) const
{
    const QMargins m = contentsMargins();
    const int room = height - m.top() - m.bottom();
    QList<Column> columns(1);
    int used = 0;
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        if (item->isEmpty() || item->spacerItem())
            continue;
        const QSize size = item->sizeHint().expandedTo(item->minimumSize());
        // With room 100, a gap of 6 and items 30 high, two items use 66; the third would need 102
        // and opens a new column. An item taller than the room still gets a column, because an
        // empty one takes whatever comes first.
        if (!columns.last().items.isEmpty() && height > 0 && used + gap() + size.height() > room) {
            columns.append(Column());
            used = 0;
        }
        used += (columns.last().items.isEmpty() ? 0 : gap()) + size.height();
        columns.last().items.append(item);
        columns.last().width = std::max(columns.last().width, std::min(size.width(), widest_));
    }
    return columns;
}

int FlowingColumn::widthOf(const QList<Column>& columns) const
{
    const QMargins m = contentsMargins();
    int width = m.left() + m.right() + gap() * int(columns.size() - 1);
    for (const Column& c : columns)
        width += c.width;
    return width;
}

int FlowingColumn::columnCount() const
{
    return int(columnsFor(height_).size());
}

void FlowingColumn::setWidestColumn(int width)
{
    widest_ = width;
    invalidate();
}

QSize FlowingColumn::minimumSize() const
{
    const QSize column = QVBoxLayout::minimumSize();
    int tallest = 0;
    for (int i = 0; i < count(); ++i)
        if (!itemAt(i)->isEmpty() && !itemAt(i)->spacerItem())
            tallest = std::max(tallest, itemAt(i)->sizeHint().expandedTo(itemAt(i)->minimumSize()).height());
    const QMargins m = contentsMargins();
    const QList<Column> columns = columnsFor(height_);
    const int width = columns.size() > 1 ? widthOf(columns) : column.width();
    // The smaller height lets the surrounding layout press the column below its full stack, which
    // is what makes it flow.
    return {width, std::min(column.height(), tallest + m.top() + m.bottom())};
}

QSize FlowingColumn::sizeHint() const
{
    const QSize column = QVBoxLayout::sizeHint();
    const QList<Column> columns = columnsFor(height_);
    const int width = columns.size() > 1 ? widthOf(columns) : std::min(column.width(), widthOf(columns));
    // The height stays that of the full stack, so a single column is preferred wherever there is
    // room.
    return {std::max(width, minimumSize().width()), column.height()};
}

QSize FlowingColumn::maximumSize() const
{
    const QSize column = QVBoxLayout::maximumSize();
    const int width = widest_ < QLAYOUTSIZE_MAX ? widthOf(columnsFor(height_)) : column.width();
    return {std::max(width, minimumSize().width()), column.height()};
}

void FlowingColumn::setGeometry(const QRect& rect)
{
    // Counted with the old height_, before it is overwritten; an unchanged count asks for no new
    // layout pass, so the passes come to rest.
    const int before = columnCount();
    height_ = rect.height();
    const QList<Column> columns = columnsFor(height_);
    if (columns.size() <= 1) {
        QVBoxLayout::setGeometry(rect);
    } else {
        // Only records the rectangle; the box layout's own version would stack all items in one
        // column again.
        QLayout::setGeometry(rect);
        const QMargins m = contentsMargins();
        int x = rect.left() + m.left();
        for (const Column& c : columns) {
            int y = rect.top() + m.top();
            for (QLayoutItem* item : c.items) {
                const int h = item->sizeHint().expandedTo(item->minimumSize()).height();
                item->setGeometry(QRect(x, y, c.width, h));
                y += h + gap();
            }
            x += c.width + gap();
        }
    }
    // Another count of columns asks for another width: the window lays itself out again.
    if (int(columns.size()) != before)
        invalidate();
}

void FlowingColumn::invalidate()
{
    QVBoxLayout::invalidate();
    // The layout beside the column measures it anew, also before the window is first shown.
    if (QWidget* panel = parentWidget())
        panel->updateGeometry();
}
