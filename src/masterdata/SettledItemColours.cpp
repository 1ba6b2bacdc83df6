/*
 * Paints a cell's background by the settled flag of its row, read straight from the table by row
 * number instead of through the model index.
 */
#include "masterdata/SettledItemColours.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

SettledItemColours::SettledItemColours(Table* items, QObject* parent)
    : QStyledItemDelegate(parent)
    , items_(items)
{
}

QColor SettledItemColours::rowColor(bool settled)
{
    return settled ? QColor(0x66, 0xEE, 0x66) : QColor(Qt::white);
}

void SettledItemColours::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!items_ || !items_->isActive())
        return;
    // Looked up at each paint; without the field the default background stays.
    const Field* settled = items_->findField(QStringLiteral("O_Erledigt"));
    if (!settled)
        return;
    option->backgroundBrush = rowColor(items_->valueAt(index.row(), settled->index()).toBool());
}
