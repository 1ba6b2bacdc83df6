/*
 * Turns a column list into read-only grid columns; titles are decoded as UTF-8 since they may hold
 * umlauts, as in Sätze.
 */
#include "planning/reports/BerichtColumns.h"

#include "platform/ui/grid/DbGrid.h"

#include <QVector>

void SetBerichtColumns(DbGrid* grid, std::span<const BerichtColumn> columns)
{
    QVector<DbGridColumn> list;
    for (const BerichtColumn& c : columns) {
        DbGridColumn column{QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width};
        column.readOnly = true;
        list.append(column);
    }
    grid->setColumns(list);
}
