#pragma once

#include <Qt>

class QScrollArea;
class QWidget;

// A scroll area around content that needs more room than a window has on a small screen: the
// content fills the area where there is room and scrolls where there is not. In the given
// direction the area may be smaller than the content; across it, it keeps the content's own
// minimum and maximum, so that it looks as the content alone where there is room.
QScrollArea* OverflowScroll(QWidget* content, Qt::Orientation direction, QWidget* parent);
