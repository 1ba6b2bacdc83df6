#pragma once

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLineEdit>
#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QStyle>

// Where a click lands between the characters left and right of a place of the text a line edit
// shows now: the text cursor's spot there.
inline QPoint LineEditPointAt(QLineEdit* line, int place)
{
    const int kept = line->cursorPosition();
    line->setCursorPosition(place);
    const QRect cursor = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    line->setCursorPosition(kept);
    return QPoint(cursor.center().x(), line->height() / 2);
}

// The same in a cell of a view, in its viewport: an item's text stands aligned inside the cell
// less the style's text margin.
inline QPoint CellPointAt(QAbstractItemView* view, const QModelIndex& index, int place)
{
    const QString shown = index.data(Qt::DisplayRole).toString();
    const QRect cell = view->visualRect(index);
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QFontMetrics metrics(view->font());
    const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const int x = align & Qt::AlignRight
        ? cell.right() + 1 - margin - metrics.horizontalAdvance(shown.mid(place))
        : cell.left() + margin + metrics.horizontalAdvance(shown.left(place));
    return QPoint(x, cell.center().y());
}
