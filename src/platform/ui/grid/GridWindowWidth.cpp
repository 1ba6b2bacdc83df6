#include "platform/ui/grid/GridWindowWidth.h"

#include "platform/ui/grid/ColumnsByContent.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/window/WindowFrame.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace
{

QMargins LayoutMargins(const QWidget& window)
{
    return window.layout() ? window.layout()->contentsMargins() : QMargins();
}

// Widens its window whenever it is shown: a window kept between uses meets new rows.
class WidenOnShow : public QObject
{
public:
    WidenOnShow(QWidget& window, DbGrid& grid, bool share)
        : QObject(&window)
        , grid_(&grid)
        , share_(share)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched == parent()) {
            if (grid_ && share_)
                FitWindowToColumns(*static_cast<QWidget*>(watched), *grid_);
            else if (grid_)
                WidenForColumns(*static_cast<QWidget*>(watched), *grid_);
        }
        return false;
    }

private:
    QPointer<DbGrid> grid_;
    bool share_;
};

// The grid's rows stand in its view without a vertical scroll bar.
bool RowsFitWithoutBar(const DbGrid& grid)
{
    if (grid.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn || !grid.model())
        return false;
    // Measured on the grid: its view is laid out only after the grid's own resize is handled.
    const QHeaderView* titles = grid.horizontalHeader();
    const int high
        = grid.height() - 2 * grid.frameWidth() - (titles->isVisibleTo(&grid) ? titles->height() : 0);
    return grid.model()->rowCount() * grid.verticalHeader()->defaultSectionSize() <= high;
}

// Gives the grid's free room to its cut texts whenever it is resized or its rows are made anew.
// Where its columns are wider than it (shared), the columns empty in its rows give first, then
// its window grows (where it has one to grow), then the columns share the grid's width. The room
// kept for a vertical scroll bar goes to cut texts while the rows need no bar; they give it back
// before anything else is measured.
class FreeRoomKeeper : public QObject
{
public:
    explicit FreeRoomKeeper(DbGrid& grid, bool share = false, QWidget* window = nullptr)
        : QObject(&grid)
        , share_(share)
        , window_(window)
    {
        grid.installEventFilter(this);
        // After the grid has set its widths anew for the new rows.
        connect(grid.model(), &QAbstractItemModel::modelReset, this, &FreeRoomKeeper::giveUnlessHeld);
        // An amount stored in a row widens its column, a name stored in a new row wants its room:
        // once the program has handled it.
        pending_.setSingleShot(true);
        connect(&pending_, &QTimer::timeout, this, &FreeRoomKeeper::giveUnlessHeld);
        connect(grid.model(), &QAbstractItemModel::dataChanged, &pending_, qOverload<>(&QTimer::start));
        // A line left: its columns follow, whatever the line now current is doing.
        released_.setSingleShot(true);
        connect(&released_, &QTimer::timeout, this, &FreeRoomKeeper::give);
        connect(&grid, &DbGrid::columnsReleased, &released_, qOverload<>(&QTimer::start));
    }

    void give()
    {
        auto* grid = static_cast<DbGrid*>(parent());
        if (!grid->isVisible() || busy_)
            return;
        busy_ = true;
        takeBackBarRoom(*grid);
        if (share_ && grid->allColumnsWidth() > grid->width())
            NarrowEmptyColumns(*grid, grid->allColumnsWidth() - grid->width());
        if (window_ && WindowFrame::isNormal(*window_) && grid->allColumnsWidth() > grid->width()) {
            WidenForColumns(*window_, *grid);
            WindowFrame::fitOnScreen(*window_);
            if (window_->layout())
                window_->layout()->activate();
        }
        if (share_ && grid->allColumnsWidth() > grid->width())
            ShareColumnsByContent(*grid, grid->width());
        GiveFreeRoomToCutTexts(*grid, grid->width());
        if (RowsFitWithoutBar(*grid))
            lendBarRoom(*grid);
        busy_ = false;
    }

protected:
    // Not while the grid holds its columns: none moves under the mouse between two clicks of a row.
    void giveUnlessHeld()
    {
        if (!static_cast<DbGrid*>(parent())->columnsHeld())
            give();
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            give();
        return false;
    }

private:
    void lendBarRoom(DbGrid& grid)
    {
        std::vector<int> before;
        for (int i = 0; i < grid.columnCount(); ++i)
            before.push_back(grid.column(i).width);
        GiveFreeRoomToCutTexts(grid, grid.width() + UnusedBarRoom(grid));
        for (int i = 0; i < grid.columnCount(); ++i)
            if (const int width = grid.column(i).width; width > before[i])
                lent_.push_back({i, width, width - before[i]});
    }

    // Where a column still has what it was lent, it gives it back.
    void takeBackBarRoom(DbGrid& grid)
    {
        for (const Lent& l : lent_)
            if (l.column < grid.columnCount() && grid.column(l.column).width == l.width)
                grid.setColumnWidthAt(l.column, l.width - l.pixels);
        lent_.clear();
    }

    struct Lent {
        int column;
        int width; // as it was lent
        int pixels;
    };
    std::vector<Lent> lent_;
    bool share_;
    QPointer<QWidget> window_;
    QTimer pending_;
    QTimer released_;
    bool busy_ = false;
};

} // namespace

int GridRoomOnScreen(const QWidget& window)
{
    const QMargins frame = WindowFrame::margins(window);
    const QMargins inside = LayoutMargins(window);
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry().width() - frame.left() - frame.right() - inside.left()
        - inside.right();
}

void WidenForColumns(QWidget& window, const DbGrid& grid)
{
    // What stands beside the grid (margins, frames of pages) as the layout places it now.
    if (window.layout())
        window.layout()->activate();
    const int beside = grid.width() > 0 ? window.width() - grid.width() : 0;
    const QMargins inside = LayoutMargins(window);
    const int room = GridRoomOnScreen(window) + inside.left() + inside.right();
    const int wanted = std::max(beside, inside.left() + inside.right()) + grid.allColumnsWidth();
    window.resize(std::max(window.width(), std::min(wanted, room)), window.height());
}

void FitWindowToColumns(QWidget& window, DbGrid& grid)
{
    if (window.layout())
        window.layout()->activate();
    const QMargins inside = LayoutMargins(window);
    const int beside = grid.width() > 0 ? window.width() - grid.width() : inside.left() + inside.right();
    const int room = GridRoomOnScreen(window) + inside.left() + inside.right() - beside;
    WidenToContentEmptyFirst(grid);
    if (grid.allColumnsWidth() > room)
        ShareColumnsByContent(grid, room);
    WidenForColumns(window, grid);
}

void WidenForColumnsWhenShown(QWidget& window, const DbGrid& grid)
{
    // Only widened: the grid's columns are left as they are.
    new WidenOnShow(window, const_cast<DbGrid&>(grid), false);
}

void FitWindowToColumnsWhenShown(QWidget& window, DbGrid& grid)
{
    new WidenOnShow(window, grid, true);
}

int UnusedBarRoom(const DbGrid& grid)
{
    return RowsFitWithoutBar(grid) ? grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid)
                                   : 0;
}

void GiveFreeRoomToCutTextsAlways(DbGrid& grid)
{
    new FreeRoomKeeper(grid);
}

void GiveFreeRoomNow(DbGrid& grid)
{
    for (QObject* child : grid.children())
        if (auto* keeper = dynamic_cast<FreeRoomKeeper*>(child))
            keeper->give();
}

void FitColumnsToGridAlways(DbGrid& grid)
{
    new FreeRoomKeeper(grid, true);
}

void FitColumnsGrowingWindowAlways(QWidget& window, DbGrid& grid)
{
    new FreeRoomKeeper(grid, true, &window);
}

void GrowGridToColumnsAlways(DbGrid& grid, int least)
{
    const auto fit = [&grid, least] { grid.setFixedWidth(std::max(least, grid.allColumnsWidth())); };
    // Whatever widened a column: new rows, a stored layout, another font.
    QObject::connect(grid.horizontalHeader(), &QHeaderView::sectionResized, &grid, fit);
    QObject::connect(grid.horizontalHeader(), &QHeaderView::sectionCountChanged, &grid, fit);
    fit();
}

void FitWindowToColumnsAlways(QWidget& window, DbGrid& grid)
{
    FitWindowToColumnsWhenShown(window, grid);
    FitColumnsGrowingWindowAlways(window, grid);
}
