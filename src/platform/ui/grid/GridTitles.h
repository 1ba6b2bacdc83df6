#pragma once

#include <QHeaderView>

class QStyleOptionHeader;

// The column titles of a data grid: a title wider than its column reads from its start and ends in
// "…", as a cut text in a cell does, instead of losing both its ends.
class GridTitles : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridTitles(QWidget* parent);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};
