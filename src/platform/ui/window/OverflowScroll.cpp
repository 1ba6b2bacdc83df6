#include "platform/ui/window/OverflowScroll.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace
{

// Across the direction the area is as large as the content's own minimum and maximum, and by the
// scroll bar larger while the content scrolls: the bar never hides the content's last line.
void FitAcross(QScrollArea* area, QWidget* content, Qt::Orientation direction)
{
    const QSize least = content->minimumSizeHint().expandedTo(content->minimumSize());
    if (direction == Qt::Horizontal) {
        const QScrollBar* bar = area->horizontalScrollBar();
        const int extra = bar->maximum() > 0 ? bar->sizeHint().height() : 0;
        area->setMinimumHeight(least.height() + extra);
        area->setMaximumHeight(
            content->maximumHeight() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : content->maximumHeight() + extra);
    } else {
        const QScrollBar* bar = area->verticalScrollBar();
        const int extra = bar->maximum() > 0 ? bar->sizeHint().width() : 0;
        area->setMinimumWidth(least.width() + extra);
        area->setMaximumWidth(
            content->maximumWidth() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : content->maximumWidth() + extra);
    }
}

} // namespace

QScrollArea* OverflowScroll(QWidget* content, Qt::Orientation direction, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setObjectName(content->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    // Only room around the content: a click on a label or empty room of it leaves the keyboard
    // where it was, and Tab passes it by.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setSizePolicy(content->sizePolicy());
    area->setWidget(content);
    FitAcross(area, content, direction);
    // The content's size may still change (pages added, heights fixed later).
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
        QObject::connect(bar, &QScrollBar::rangeChanged, area,
            [area, content, direction] { FitAcross(area, content, direction); });
    return area;
}
