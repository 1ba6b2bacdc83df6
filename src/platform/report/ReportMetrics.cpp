/*
 * Measures texts and lays out documents on one shared high-resolution image, and converts the
 * results to report pixels. Widths go in multiplied by referenceScale() and sizes come out divided
 * by it, so callers see report pixels only. A document from makeDocument() itself stays in
 * reference pixels, which documentHeight() converts.
 */
#include "platform/report/ReportMetrics.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace ReportMetrics
{

namespace
{

// Four times the report resolution.
QImage& Reference()
{
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 96.52 * 4 / 0.0254 gives 15200 dots per metre. Only the resolution matters, so one pixel
        // is enough.
        const int dpm = qRound(kDpi * 4 / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return image;
}

} // namespace

QPaintDevice* referenceDevice()
{
    return &Reference();
}

double referenceScale()
{
    // Taken from the device rather than assumed to be 4, because Qt reports its dpi as a whole
    // number.
    static const double scale = Reference().logicalDpiY() / kDpi;
    return scale;
}

double textHeight(const QString& text, const QFont& font, double width, bool wrap)
{
    const double k = referenceScale();
    QFontMetricsF fm(font, referenceDevice());
    if (!wrap)
        return fm.height() * (text.count(QLatin1Char('\n')) + 1) / k;
    // The height of 1e7 leaves the text practically unlimited room downwards; the maximum below
    // gives an empty text the height of one line.
    const QRectF r = fm.boundingRect(QRectF(0, 0, width * k, 1e7), Qt::TextWordWrap | Qt::AlignLeft, text);
    return qMax(r.height(), fm.height()) / k;
}

double textWidth(const QString& text, const QFont& font)
{
    return QFontMetricsF(font, referenceDevice()).horizontalAdvance(text) / referenceScale();
}

QString fittingStart(const QString& text, const QFont& font, double width)
{
    if (textWidth(text, font) <= width)
        return text;
    // Cutting only at grapheme boundaries keeps surrogate pairs and combining accents together. If
    // not even the first character fits, the result is empty.
    QList<qsizetype> ends;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary())
        ends << at;
    // The widths of the starts grow with their length: the last end that fits, by halving.
    qsizetype fits = 0;
    qsizetype low = 0;
    qsizetype high = ends.size() - 1;
    while (low <= high) {
        const qsizetype mid = (low + high) / 2;
        if (textWidth(text.left(ends[mid]), font) <= width) {
            fits = ends[mid];
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return text.left(fits);
}

std::shared_ptr<QTextDocument> makeDocument(double width, const std::function<void(QTextDocument&)>& fill)
{
    auto doc = std::make_shared<QTextDocument>();
    // A page of no size holds the layout back while the document is filled.
    doc->setPageSize(QSizeF(0, 0));
    doc->setDocumentMargin(0);
    fill(*doc);
    // The device must be set before the width, so that lines are broken with its font metrics.
    doc->documentLayout()->setPaintDevice(referenceDevice());
    doc->setTextWidth(width * referenceScale());
    return doc;
}

double documentHeight(const QTextDocument& doc)
{
    return doc.size().height() / referenceScale();
}

QFont deviceFont(const QFont& font, double deviceDpi)
{
    QFont f(font);
    const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
    // At 600 dpi, 10 points become 10 * 96.52 / 600, about 1.61; the painter's scale of 600 /
    // 96.52 brings them back to 10.
    f.setPointSizeF(pt * kDpi / deviceDpi);
    return f;
}

} // namespace ReportMetrics
