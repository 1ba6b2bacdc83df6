/*
 * Paints the tool bar pictures in code, one for each value of RichTextTool. RichTextToolIcon()
 * prepares a transparent square and a painter, and draw() picks the picture, using letter(),
 * lines() and page() for shapes that several pictures share. The helpers leave their pen, brush or
 * font set in the painter, so a picture sets its own again after calling one.
 */
#include "shell/texts/RichTextToolIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace
{

// All coordinates below are pixels in a square of this side. It equals the icon size
// RichTextEditorDialog gives its bar, so a change here means redrawing the shapes.
constexpr int kSize = 24;

void letter(QPainter& p, const QString& text, bool bold, bool italic, bool underline)
{
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(18);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

void lines(QPainter& p, Qt::Alignment align)
{
    p.setPen(QPen(Qt::black, 2));
    const int widths[] = {18, 12, 18, 10};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        int x = 3;
        if (align == Qt::AlignHCenter)
            x = (kSize - w) / 2;
        else if (align == Qt::AlignRight)
            x = kSize - 3 - w;
        const int y = 5 + i * 5;
        p.drawLine(x, y, x + w, y);
    }
}

// A white sheet with text lines every 3 pixels, as many as its height allows. A sheet from 3 to 17
// gets them at 7, 10 and 13, while the printer's small sheets have room for one.
void page(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(110, 110, 110), 1));
    for (qreal y = r.top() + 4; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// A value without a case draws nothing, which leaves the icon transparent.
void draw(QPainter& p, RichTextTool tool)
{
    switch (tool) {
    case RichTextTool::Close: {
        p.setPen(QPen(QColor(0, 130, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(4, 13);
        tick.lineTo(10, 19);
        tick.lineTo(20, 5);
        p.drawPath(tick);
        break;
    }
    case RichTextTool::Enlarge:
    // Both pictures share the window frame and differ in the arrow: its head is at the upper right
    // for enlarging and at the lower left for shrinking.
    case RichTextTool::Shrink: {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(2, 3, 19, 17);
        p.fillRect(3, 4, 18, 3, QColor(0, 0, 128));
        p.setPen(QPen(Qt::black, 2));
        if (tool == RichTextTool::Enlarge) {
            p.drawLine(8, 16, 16, 9);
            p.drawLine(11, 9, 16, 9);
            p.drawLine(16, 9, 16, 14);
        } else {
            p.drawLine(16, 9, 9, 16);
            p.drawLine(9, 11, 9, 16);
            p.drawLine(9, 16, 14, 16);
        }
        break;
    }
    case RichTextTool::Load: {
        p.setPen(QPen(QColor(120, 90, 0), 1));
        p.setBrush(QColor(240, 200, 80));
        QPainterPath folder;
        folder.moveTo(2, 6);
        folder.lineTo(9, 6);
        folder.lineTo(11, 8);
        folder.lineTo(21, 8);
        folder.lineTo(21, 19);
        folder.lineTo(2, 19);
        folder.closeSubpath();
        p.drawPath(folder);
        break;
    }
    case RichTextTool::Save:
        p.setPen(QPen(QColor(0, 0, 90), 1));
        p.setBrush(QColor(40, 70, 160));
        p.drawRect(3, 3, 18, 18);
        p.fillRect(7, 4, 10, 6, Qt::white);
        p.fillRect(7, 14, 10, 7, QColor(200, 200, 200));
        break;
    case RichTextTool::Print:
        // Painted from back to front: the printer's body covers the lower edge of the first sheet,
        // and the second sheet then lies over the body.
        page(p, QRectF(7, 2, 10, 8));
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(170, 170, 170));
        p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
        page(p, QRectF(6, 15, 12, 7));
        break;
    case RichTextTool::Font:
        letter(p, QStringLiteral("Aa"), false, false, false);
        break;
    case RichTextTool::Bold:
        // The letters are the initials of the German button hints Fett, Kursiv and Unterstrichen,
        // each shown in the style it sets.
        letter(p, QStringLiteral("F"), true, false, false);
        break;
    case RichTextTool::Italic:
        letter(p, QStringLiteral("K"), false, true, false);
        break;
    case RichTextTool::Underline:
        letter(p, QStringLiteral("U"), false, false, true);
        break;
    case RichTextTool::AlignLeft:
        lines(p, Qt::AlignLeft);
        break;
    case RichTextTool::AlignCenter:
        lines(p, Qt::AlignHCenter);
        break;
    case RichTextTool::AlignRight:
        lines(p, Qt::AlignRight);
        break;
    case RichTextTool::Cut:
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(8, 3, 15, 15);
        p.drawLine(16, 3, 9, 15);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7, 18), 3, 3);
        p.drawEllipse(QPointF(17, 18), 3, 3);
        break;
    case RichTextTool::Copy:
        page(p, QRectF(3, 3, 12, 14));
        page(p, QRectF(9, 7, 12, 14));
        break;
    case RichTextTool::Paste:
        p.setPen(QPen(QColor(90, 60, 20), 1));
        p.setBrush(QColor(170, 120, 60));
        p.drawRect(3, 4, 15, 18);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(7, 2, 7, 4);
        // The sheet comes last so that it covers part of the board.
        page(p, QRectF(10, 9, 11, 13));
        break;
    case RichTextTool::Undo: {
        p.setPen(QPen(QColor(0, 0, 140), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.moveTo(6, 10);
        arc.cubicTo(10, 4, 20, 6, 19, 14);
        arc.cubicTo(18, 19, 13, 20, 10, 19);
        p.drawPath(arc);
        p.setBrush(QColor(0, 0, 140));
        // Without a pen the arrow head keeps exactly the size of its triangle; the thick pen of
        // the arc would swell it.
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(2, 5), QPointF(10, 12), QPointF(2, 14)}));
        break;
    }
    }
}

} // namespace

QIcon RichTextToolIcon(RichTextTool tool)
{
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined content, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, tool);
    // Painting has to end before the pixmap is handed to the icon.
    p.end();
    return QIcon(pixmap);
}
