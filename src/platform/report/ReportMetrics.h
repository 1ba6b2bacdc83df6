#pragma once

#include <QString>

#include <functional>
#include <memory>

class QFont;
class QPaintDevice;
class QTextDocument;

// Measuring in report pixels (3.8 to the millimetre, 96.52 dpi). Texts are measured on a
// high-resolution reference device so that hinting does not change the line breaks between
// the screen and the printer.
namespace ReportMetrics
{

inline constexpr double kDpi = 96.52;

// The device documents are laid out on, and its pixels per report pixel.
QPaintDevice* referenceDevice();
double referenceScale();

// The height a text needs at the width (word-wrapped when wrap is set), in report pixels.
double textHeight(const QString& text, const QFont& font, double width, bool wrap);
// The width of a single-line text, in report pixels.
double textWidth(const QString& text, const QFont& font);
// The longest start of a single-line text that fits the width, cut between two characters.
QString fittingStart(const QString& text, const QFont& font, double width);
// A document for the width in report pixels, laid out once: after `fill` gave it its content
// and formats.
std::shared_ptr<QTextDocument> makeDocument(double width, const std::function<void(QTextDocument&)>& fill);
// Its height in report pixels.
double documentHeight(const QTextDocument& doc);

// The font to set on a painter whose device has the given dpi so that, under a transform from
// report pixels to device pixels, it prints at its designed point size.
QFont deviceFont(const QFont& font, double deviceDpi);

} // namespace ReportMetrics
