/*
 * Measures the texts of a table's columns and hands pixels to those that cut them, either from the
 * free room in the viewport or by making the window wider. Both ways use the same cell measure,
 * and an event filter repeats the first one on each viewport resize.
 */
#include "platform/ui/grid/TableFreeRoom.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QObject>
#include <QScreen>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

// The rows measured: those a picker or a short list shows.
constexpr int kRowsMeasured = 100;

int WidestCell(const QTableView& view, int column)
{
    const QAbstractItemModel* model = view.model();
    const QFontMetrics metrics(view.font());
    int widest = 0;
    for (int row = 0; row < std::min(model->rowCount(), kRowsMeasured); ++row)
        widest = std::max(
            widest, metrics.horizontalAdvance(model->index(row, column).data(Qt::DisplayRole).toString()));
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    // A column without texts gives 0, so it never counts as lacking; otherwise the margin is added
    // on both sides.
    return widest > 0 ? widest + 2 * margin : 0;
}

class ResizeWatch : public QObject
{
public:
    explicit ResizeWatch(QTableView& view)
        : QObject(&view)
        , view_(view)
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            GiveFreeRoomToCutCells(view_);
        return false;
    }

private:
    QTableView& view_;
};

} // namespace

void GiveFreeRoomToCutCells(QTableView& view)
{
    QHeaderView* header = view.horizontalHeader();
    if (!view.model() || header->stretchLastSection())
        return;
    int free = view.viewport()->width() - header->length();
    if (free <= 0)
        return;
    std::vector<std::pair<int, int>> cut; // what a column lacks, the column
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const int lacking = WidestCell(view, c) - header->sectionSize(c);
        if (lacking > 0)
            cut.emplace_back(lacking, c);
    }
    GiveRoomToTheLeastLacking(std::move(cut), free,
        [header](int c, int given) { header->resizeSection(c, header->sectionSize(c) + given); });
}

void GiveRoomToTheLeastLacking(std::vector<std::pair<int, int>> lacking, int free,
    const std::function<void(int column, int given)>& widen)
{
    // Pairs sort by the pixels lacking, then by column. With 50 free and lacks of 40, 5 and 30,
    // the columns get 15, 5 and 30.
    std::sort(lacking.begin(), lacking.end());
    for (const auto& [lacks, column] : lacking) {
        if (free <= 0)
            break;
        const int given = std::min(lacks, free);
        widen(column, given);
        free -= given;
    }
}

void WidenWindowForCutCells(QTableView& view)
{
    const QHeaderView* header = view.horizontalHeader();
    if (!view.model())
        return;
    int lacking = 0;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            lacking += std::max(0, WidestCell(view, c) - header->sectionSize(c));
    // Free room inside the view covers part of the need first; columns wider than the view count
    // as no free room, not as a further need.
    lacking -= std::max(0, view.viewport()->width() - header->length());
    QWidget* window = view.window();
    const QRect area = window->screen()->availableGeometry();
    const int frame = window->frameGeometry().width() - window->width();
    const int wanted = std::min(window->width() + lacking, area.width() - frame);
    if (lacking <= 0 || wanted <= window->width())
        return;
    window->resize(wanted, window->height());
    // QRect::right() is the last pixel inside the area, hence the 1. On an area 1920 wide from 0,
    // a window at 1100 with wanted 900 and frame 16 is 96 over and moves to 1004.
    if (const int over = window->x() + wanted + frame - area.right() - 1; over > 0)
        window->move(std::max(area.left(), window->x() - over), window->y());
}

void GiveFreeRoomToCutCellsAlways(QTableView& view)
{
    // The view is the watch's parent and deletes it.
    view.viewport()->installEventFilter(new ResizeWatch(view));
}
