/*
 * Sends a report to a printer or into a PDF file. Both ways make a fresh run marked as not for
 * preview, put its pages on a borderless page layout and let PaintPages() draw them with one scale
 * from report pixels to device pixels. print() picks and sets up the printer and then hands over
 * to printTo(), which also serves callers that bring their own. Failures of the device surface as
 * ReportError with a German text.
 */
#include "platform/report/ReportDesign.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportMetrics.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ReportRun.h"

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

// Printer, PDF file and the paint of pages on a paged device.

namespace
{

// Bins 0 and 1 share the upper tray, and 12 and 13 the cassette; 7 and any unknown number leave
// the choice to the printer.
QPrinter::PaperSource PaperSource(int bin)
{
    switch (bin) {
    case 0:
    case 1:
        return QPrinter::Upper;
    case 2:
        return QPrinter::Lower;
    case 3:
        return QPrinter::Middle;
    case 4:
        return QPrinter::Manual;
    case 5:
        return QPrinter::Envelope;
    case 6:
        return QPrinter::EnvelopeManual;
    case 8:
        return QPrinter::Tractor;
    case 9:
        return QPrinter::SmallFormat;
    case 10:
        return QPrinter::LargeFormat;
    case 11:
        return QPrinter::LargeCapacity;
    case 12:
    case 13:
        return QPrinter::Cassette;
    default:
        return QPrinter::Auto;
    }
}

QPageLayout FullPageLayout(const Report& report)
{
    return QPageLayout(QPageSize(report.paperSize), report.orientation, QMarginsF(0, 0, 0, 0));
}

// Paints the pages one per sheet; the painter is begun on the device by the caller.
void PaintPages(QPainter& painter, QPagedPaintDevice& device, const std::vector<ReportPage>& pages)
{
    // Report pixels are scaled to the device's dpi: at 1200 dpi one report pixel is 1200 / 96.52,
    // about 12.43 device pixels.
    const double sx = device.logicalDpiX() / ReportMetrics::kDpi;
    const double sy = device.logicalDpiY() / ReportMetrics::kDpi;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Beginning the painter already opened the first sheet, so newPage() is called only
        // between pages; calling it for the first would put out a blank sheet.
        if (i > 0 && !device.newPage())
            throw ReportError(QStringLiteral("Die Seite %1 konnte nicht ausgegeben werden.").arg(i + 1));
        // Saving and restoring keeps the scale of one page from multiplying into the next.
        painter.save();
        painter.scale(sx, sy);
        PaintReportPage(painter, pages[i]);
        painter.restore();
    }
}

// A printer that is gone since the layout named it gives way to the default printer.
QPrinterInfo PrinterOfReport(const QString& printerName)
{
    QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(printerName);
    return info.isNull() ? QPrinterInfo::defaultPrinter() : info;
}

} // namespace

void Report::printTo(QPrinter& printer)
{
    ReportRun run(*this, false);
    const std::vector<ReportPage> pages = run.execute();
    // The run is done before the painter begins, so a report without pages starts no print job.
    if (pages.empty())
        return;
    printer.setFullPage(true);
    printer.setPageLayout(FullPageLayout(*this));
    // A document name set by the caller is kept; the report's title only fills an empty one.
    if (printer.docName().isEmpty())
        printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(
            QStringLiteral("Der Drucker \"%1\" kann nicht drucken.").arg(printer.printerName()));
    PaintPages(painter, printer, pages);
    // Ending the painter completes the job, so an error can still show up here after all pages
    // were painted.
    if (!painter.end())
        throw ReportError(QStringLiteral("Der Druckauftrag konnte nicht abgeschlossen werden."));
}

// Uses the same lookup as print(), fallback to the default printer included, so both agree on
// whether there is a printer. It checks that one is set up, not that it is ready.
QString UnreachablePrinterText(const QString& printerName)
{
    return PrinterOfReport(printerName).isNull() ? QStringLiteral("Es ist kein Drucker eingerichtet.")
                                                 : QString();
}

void Report::print()
{
    QPrinter printer(QPrinter::HighResolution);
    const QPrinterInfo info = PrinterOfReport(printerName);
    if (info.isNull())
        throw ReportError(UnreachablePrinterText(printerName));
    printer.setPrinterName(info.printerName());
    // A copy count of 0 or less prints one copy.
    printer.setCopyCount(qMax(1, copies));
    printer.setPaperSource(PaperSource(paperBin));
    printer.setDocName(title);
    printTo(printer);
}

int Report::exportToPdf(const QString& fileName)
{
    ReportRun run(*this, false);
    const std::vector<ReportPage> pages = run.execute();
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setPageLayout(FullPageLayout(*this));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Verimo"));
    QPainter painter;
    // This comes before the test for an empty run, so a path that cannot be written is reported
    // even when there are no pages.
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Die PDF-Datei\n%1\nkann nicht geschrieben werden.")
                              .arg(QFileInfo(fileName).absoluteFilePath()));
    if (pages.empty()) {
        painter.end();
        return 0;
    }
    PaintPages(painter, writer, pages);
    if (!painter.end())
        throw ReportError(QStringLiteral("Die PDF-Datei\n%1\nkann nicht geschrieben werden.")
                              .arg(QFileInfo(fileName).absoluteFilePath()));
    return int(pages.size());
}
