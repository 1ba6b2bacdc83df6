/*
 * Wraps a widget in a frameless scroll area that can become smaller than its content along the
 * given direction, while across it the area keeps the content's limits.
 */
#include "platform/ui/OverflowScroll.h"

#include <QScrollArea>
#include <QWidget>

QScrollArea* OverflowScroll(QWidget* content, Qt::Orientation direction, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setObjectName(content->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setSizePolicy(content->sizePolicy());
    // Takes the larger value on each axis: a hint of 80x20 and a minimum of 50x30 give 80x30.
    const QSize least = content->minimumSizeHint().expandedTo(content->minimumSize());
    if (direction == Qt::Horizontal) {
        area->setMinimumHeight(least.height());
        area->setMaximumHeight(content->maximumHeight());
    } else {
        area->setMinimumWidth(least.width());
        area->setMaximumWidth(content->maximumWidth());
    }
    // The area takes ownership of the content here.
    area->setWidget(content);
    return area;
}
