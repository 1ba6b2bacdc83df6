/*
 * Replays the draw items of one laid-out page onto a painter, whose transform already maps report
 * pixels to the device. The items are drawn strictly in list order, so a later one covers an
 * earlier one, and whoever fills the list decides what lies on top. The font is carried over
 * between text items.
 */
#include "platform/report/ReportPage.h"

#include "platform/report/ReportMetrics.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace
{

void DrawPicture(QPainter& painter, const ReportDrawItem& item)
{
    if (item.image.isNull())
        return;
    if (item.stretch) {
        painter.drawImage(item.rect, item.image);
        return;
    }
    // At its own size (one image pixel per report pixel), centred or from the top left corner,
    // cut to the frame.
    QRectF target(item.rect.topLeft(), QSizeF(item.image.size()));
    // An image larger than the frame loses the same amount on both sides: 200 pixels in a frame
    // 100 wide start 50 to its left.
    if (item.center)
        target.moveCenter(item.rect.center());
    painter.save();
    // Intersecting keeps a clip the caller has set.
    painter.setClipRect(item.rect, Qt::IntersectClip);
    painter.drawImage(target, item.image);
    painter.restore();
}

QPen ItemPen(const ReportDrawItem& item)
{
    QPen pen(item.color);
    pen.setWidthF(item.penWidth);
    pen.setStyle(item.penStyle);
    return pen;
}

} // namespace

void PaintReportPage(QPainter& painter, const ReportPage& page)
{
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : ReportMetrics::kDpi;
    QFont lastFont;
    bool haveFont = false;
    for (const ReportDrawItem& item : page.items) {
        switch (item.kind) {
        case ReportDrawItem::Kind::Fill:
            painter.fillRect(item.rect, item.brush);
            break;
        case ReportDrawItem::Kind::Text:
            // Compares designed fonts, not the converted one. The flag is needed because a default
            // QFont could equal the first item's font.
            if (!haveFont || !(item.font == lastFont)) {
                painter.setFont(ReportMetrics::deviceFont(item.font, dpi));
                lastFont = item.font;
                haveFont = true;
            }
            painter.setPen(item.color);
            if (item.narrowed < 1) {
                painter.save();
                painter.translate(item.rect.topLeft());
                painter.scale(item.narrowed, 1);
                // Dividing the width cancels the scaling: a place 100 wide at 0.8 is laid out 125
                // wide and drawn 100 wide.
                painter.drawText(QRectF(0, 0, item.rect.width() / item.narrowed, item.rect.height()),
                    item.flags, item.text);
                painter.restore();
            } else {
                painter.drawText(item.rect, item.flags, item.text);
            }
            break;
        case ReportDrawItem::Kind::RichText: {
            painter.save();
            painter.translate(item.rect.topLeft());
            // The document's layout is k times as large as report pixels, so it is scaled back.
            const double k = ReportMetrics::referenceScale();
            painter.scale(1 / k, 1 / k);
            item.document->drawContents(&painter);
            painter.restore();
            // Makes the next text set its font anew after the document drew with its own.
            haveFont = false;
            break;
        }
        case ReportDrawItem::Kind::Picture:
            DrawPicture(painter, item);
            break;
        case ReportDrawItem::Kind::Line:
            painter.setPen(ItemPen(item));
            painter.drawLine(item.line);
            break;
        case ReportDrawItem::Kind::Rect:
        case ReportDrawItem::Kind::Ellipse:
            painter.setPen(item.penStyle == Qt::NoPen ? QPen(Qt::NoPen) : ItemPen(item));
            // Alpha 0 means no fill.
            painter.setBrush(item.brush.alpha() ? QBrush(item.brush) : QBrush(Qt::NoBrush));
            if (item.kind == ReportDrawItem::Kind::Rect)
                painter.drawRect(item.rect);
            else
                painter.drawEllipse(item.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        }
    }
}
