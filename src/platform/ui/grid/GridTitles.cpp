#include "platform/ui/grid/GridTitles.h"

#include <QStyle>
#include <QStyleOptionHeader>

GridTitles::GridTitles(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
}

void GridTitles::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // The section's room for its text, as the style lays the title out in it.
    QStyleOptionHeader section(*option);
    section.rect = QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    const int room = style()->subElementRect(QStyle::SE_HeaderLabel, &section, this).width();
    option->text = option->fontMetrics.elidedText(option->text, Qt::ElideRight, room);
}
