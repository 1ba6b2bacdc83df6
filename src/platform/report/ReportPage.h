#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

// One laid-out page of a report: what to draw, in report pixels from the page's top left corner.
struct ReportDrawItem {
    enum class Kind { Text, RichText, Picture, Line, Rect, Ellipse, Fill };
    Kind kind = Kind::Text;
    QRectF rect;
    QLineF line; // Line
    QString text;
    QFont font; // point size as designed
    QColor color; // text or pen colour
    QColor brush; // fill of Fill, Rect and Ellipse; transparent for none
    int flags = 0; // Qt alignment and wrap flags of a text
    double narrowed = 1; // a text's width drawn at this share of its own, to fit its place
    double penWidth = 1; // report pixels
    Qt::PenStyle penStyle = Qt::SolidLine;
    std::shared_ptr<QTextDocument> document; // laid out on the reference device (ReportMetrics)
    QImage image;
    bool center = false;
    bool stretch = false;
};

struct ReportPage {
    QSizeF size; // report pixels
    std::vector<ReportDrawItem> items;
};

// Draws the page; the painter's transform maps report pixels to its device.
void PaintReportPage(QPainter& painter, const ReportPage& page);
