/*
 * Holds a spacer at the end of a layout row and sizes it to what the grid's columns leave over, up
 * to a limit. Resize and show events measure at once, while model resets and data changes go
 * through a zero timer that merges a burst into one measurement. The grid owns the helper, and its
 * model must be set before the call.
 */
#include "platform/ui/grid/RoomBesideGrid.h"

#include "platform/ui/grid/ColumnsByContent.h"
#include "platform/ui/grid/DbGrid.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QEvent>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>

namespace
{

class RoomKeeper : public QObject
{
public:
    RoomKeeper(DbGrid& grid, QBoxLayout& row, int most)
        : QObject(&grid)
        , row_(row)
        , room_(new QSpacerItem(most, 0, QSizePolicy::Fixed, QSizePolicy::Minimum))
        , most_(most)
    {
        row.addItem(room_);
        grid.installEventFilter(this);
        // Once the grid has set its widths for the rows anew or for a row stored.
        pending_.setSingleShot(true);
        connect(&pending_, &QTimer::timeout, this, &RoomKeeper::fit);
        connect(grid.model(), &QAbstractItemModel::modelReset, &pending_, qOverload<>(&QTimer::start));
        connect(grid.model(), &QAbstractItemModel::dataChanged, &pending_, qOverload<>(&QTimer::start));
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            fit();
        return false;
    }

private:
    void fit()
    {
        const auto* grid = static_cast<DbGrid*>(parent());
        if (!grid->isVisible())
            return;
        const int now = room_->sizeHint().width();
        // The spacer's present width is added back, so the result settles instead of swinging. A
        // grid of 500, a spacer of 100, columns of 450 and a limit of 200 give 150.
        const int wanted = std::clamp(grid->width() + now - WholeColumnsWidth(*grid), 0, most_);
        if (wanted == now)
            return;
        room_->changeSize(wanted, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        row_.invalidate();
    }

    QBoxLayout& row_;
    QSpacerItem* room_; // owned by the row
    int most_;
    QTimer pending_;
};

} // namespace

void KeepRoomBesideGrid(DbGrid& grid, QBoxLayout& row, int most)
{
    new RoomKeeper(grid, row, most);
}
