#include "platform/report/ReportColor.h"

namespace
{

// The usual values of the Windows system colours (COLOR_* indexes).
QColor SystemColor(int index)
{
    switch (index) {
    case 5: // window
    case 14: // highlight text
        return Qt::white;
    case 13: // highlight
        return QColor(0, 120, 215);
    case 15: // button face
    case 4: // menu
        return QColor(240, 240, 240);
    case 16: // button shadow
    case 17: // grey text
        return QColor(160, 160, 160);
    default:
        return Qt::black;
    }
}

} // namespace

QColor ColorToQColor(TColor color)
{
    if (color == clNone)
        return QColor(Qt::transparent);
    if (color < 0)
        return SystemColor(color & 0xFF);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& color)
{
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}
