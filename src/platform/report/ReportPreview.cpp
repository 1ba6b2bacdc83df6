/*
 * Shows the pages of a prepared report in a modal window. Report::preview() runs the layout pass
 * first and then opens the dialog, which reads the pages straight from the report and so must not
 * outlive it. Paging and zooming change the current page or zoom and then go through render(),
 * which paints the page into an image and hands it to a label in the scroll area. Printing and
 * saving as PDF are left to the report; a ReportError from them ends in a message instead of
 * leaving the dialog.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/ReportDesign.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportMetrics.h"
#include "platform/report/ReportPage.h"
#include "platform/ui/desktop/SaveFileDialog.h"
#include "platform/ui/messages/MessageBackend.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace
{

// One entry of the zoom box: the text shown and the value kept as item data, which setZoom() takes
// and searches for.
struct ZoomChoice {
    const char* text;
    int zoom;
};

// The constructor looks up the starting zoom by its value, so -1 needs an entry here or the box
// opens with nothing selected.
const ZoomChoice kZooms[] = {
    {"Ganze Seite", 0},
    {"Seitenbreite", -1},
    {"50 %", 50},
    {"75 %", 75},
    {"100 %", 100},
    {"150 %", 150},
    {"200 %", 200},
};

void ShowOutputError(const QString& text)
{
    MessageRequest r;
    r.kind = MessageKind::Error;
    r.text = text;
    CurrentMessageBackend().show(r);
}

QPushButton* Button(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default otherwise, and the Enter key would press one of
    // them.
    b->setAutoDefault(false);
    return b;
}

// The user's documents folder; the home folder where there is none.
QString PdfStartFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system can name a documents folder that does not exist, hence the check on disk.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(Report& report, QWidget* parent)
    : QDialog(parent)
    , report_(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Vorschau - %1").arg(report.title));
    setModal(true);

    firstButton_ = Button(QStringLiteral("|<"), QStringLiteral("btnErsteSeite"), this);
    firstButton_->setToolTip(QStringLiteral("Erste Seite (Strg+Pos1)"));
    priorButton_ = Button(QStringLiteral("<"), QStringLiteral("btnVorigeSeite"), this);
    priorButton_->setToolTip(QStringLiteral("Vorige Seite (Bild auf)"));
    nextButton_ = Button(QStringLiteral(">"), QStringLiteral("btnNaechsteSeite"), this);
    nextButton_->setToolTip(QStringLiteral("Nächste Seite (Bild ab)"));
    lastButton_ = Button(QStringLiteral(">|"), QStringLiteral("btnLetzteSeite"), this);
    lastButton_->setToolTip(QStringLiteral("Letzte Seite (Strg+Ende)"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lbSeite"));
    // Room for three-digit page numbers, so the buttons to the right stay put while paging.
    pageLabel_->setMinimumWidth(
        pageLabel_->fontMetrics().horizontalAdvance(QStringLiteral("Seite 999 von 999")));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("cbZoom"));
    for (const ZoomChoice& z : kZooms)
        zoomBox_->addItem(QString::fromUtf8(z.text), z.zoom);
    auto* printButton = Button(QStringLiteral("&Drucken..."), QStringLiteral("btnDrucken"), this);
    auto* pdfButton = Button(QStringLiteral("Als &PDF speichern..."), QStringLiteral("btnPdf"), this);
    auto* closeButton = Button(QStringLiteral("&Schließen"), QStringLiteral("btnSchliessen"), this);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(firstButton_), static_cast<QWidget*>(priorButton_),
             static_cast<QWidget*>(pageLabel_), static_cast<QWidget*>(nextButton_),
             static_cast<QWidget*>(lastButton_), static_cast<QWidget*>(zoomBox_)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(printButton);
    bar->addWidget(pdfButton);
    bar->addWidget(closeButton);

    pageView_ = new QLabel;
    pageView_->setObjectName(QStringLiteral("PageView"));
    pageView_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PageScroll"));
    // The scroll area takes ownership of the label, which is why it was made without a parent.
    scroll_->setWidget(pageView_);
    scroll_->setWidgetResizable(true);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // With the focus, the scroll area would use the page keys for scrolling; without it they can
    // reach keyPressEvent().
    scroll_->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(firstButton_, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(priorButton_, &QPushButton::clicked, this, [this] { showPage(current_ - 1); });
    connect(nextButton_, &QPushButton::clicked, this, [this] { showPage(current_ + 1); });
    connect(lastButton_, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    // activated comes only from a choice by the user, so setCurrentIndex() in setZoom() does not
    // call back into it.
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) { setZoom(zoomBox_->itemData(i).toInt()); });
    connect(printButton, &QPushButton::clicked, this, &ReportPreviewDialog::printReport);
    connect(pdfButton, &QPushButton::clicked, this, &ReportPreviewDialog::savePdf);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    resize(900, 1000);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        // At most 900 by 1100, less on a small screen: an available area of 1920 by 1040 gives 900
        // by 980.
        resize(qMin(900, avail.width() - 40), qMin(1100, avail.height() - 60));
        if (parent == nullptr)
            move(avail.center() - rect().center());
    }
    zoomBox_->setCurrentIndex(zoomBox_->findData(zoom_));
    // Once the window is shown and laid out, the viewport's resize draws the page again at its
    // real width; the render() below works with a provisional size.
    scroll_->viewport()->installEventFilter(this);
    render();
    updateControls();
}

int ReportPreviewDialog::pageCount() const
{
    return int(report_.pages().size());
}

// Takes any index and clamps it, so buttons and keys can pass current_ + 1 or - 1 unchecked: with
// five pages, 5 becomes 4, which is then already current and costs nothing.
void ReportPreviewDialog::showPage(int index)
{
    if (pageCount() == 0)
        return;
    index = qBound(0, index, pageCount() - 1);
    // Without an image the current page still has to be drawn, even if the index is the same.
    if (index == current_ && !image_.isNull())
        return;
    current_ = index;
    render();
    updateControls();
    scroll_->verticalScrollBar()->setValue(0);
}

// A percentage missing from the list is used all the same; the box then keeps its former entry.
void ReportPreviewDialog::setZoom(int percent)
{
    zoom_ = percent;
    for (int i = 0; i < zoomBox_->count(); ++i)
        if (zoomBox_->itemData(i).toInt() == percent)
            zoomBox_->setCurrentIndex(i);
    render();
}

// Gives screen pixels per report pixel, before the device pixel ratio. The 12 pixels taken off
// leave a margin around the page, and the lower bound of 0.05 keeps the scale positive when the
// view is smaller than that margin.
double ReportPreviewDialog::scaleFor(int zoom) const
{
    const QSizeF page = report_.pageSizePixels();
    const QSize view = scroll_->viewport()->size() - QSize(12, 12);
    // The tighter direction wins: 800 by 1000 pixels for a page of 1000 by 2000 give min(0.8, 0.5)
    // = 0.5.
    if (zoom == 0)
        return qMax(0.05, qMin(view.width() / page.width(), view.height() / page.height()));
    // The vertical bar's width is taken off even while it is hidden, so its appearing beside a
    // tall page does not force a horizontal bar as well.
    if (zoom < 0)
        return qMax(0.05, (view.width() - scroll_->verticalScrollBar()->sizeHint().width()) / page.width());
    // At 100 % on a screen whose logical resolution equals kDpi, the scale is 1.
    return zoom / 100.0 * logicalDpiX() / ReportMetrics::kDpi;
}

void ReportPreviewDialog::render()
{
    if (pageCount() == 0) {
        pageView_->setText(QStringLiteral("Der Bericht enthält keine Seiten."));
        return;
    }
    const ReportPage& page = report_.pages()[size_t(current_)];
    const double scale = scaleFor(zoom_);
    const double ratio = devicePixelRatioF();
    // Counted in physical pixels: a page 1000 wide at scale 0.5 and ratio 2 gets 1000 image
    // pixels, which the pixmap's ratio below shows as 500 logical ones.
    const QSize size = (page.size * scale * ratio).toSize();
    image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::white);
    {
        // The block ends the painter before the image is converted to a pixmap.
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(scale * ratio, scale * ratio);
        PaintReportPage(p, page);
        // The border is drawn in image pixels, so its width does not change with the zoom. The
        // size less one keeps the right and bottom edges inside the image.
        p.resetTransform();
        p.setPen(Qt::gray);
        p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    }
    QPixmap pixmap = QPixmap::fromImage(image_);
    pixmap.setDevicePixelRatio(ratio);
    pageView_->setPixmap(pixmap);
}

// With no pages the label reads 0 of 0 and all four buttons are off, since 0 < -1 fails.
void ReportPreviewDialog::updateControls()
{
    const int n = pageCount();
    pageLabel_->setText(QStringLiteral("Seite %1 von %2").arg(n ? current_ + 1 : 0).arg(n));
    firstButton_->setEnabled(current_ > 0);
    priorButton_->setEnabled(current_ > 0);
    nextButton_->setEnabled(current_ < n - 1);
    lastButton_->setEnabled(current_ < n - 1);
}

void ReportPreviewDialog::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    // The report's printer is preset only if the system knows it; otherwise the one QPrinter chose
    // stays.
    if (!report_.printerName.isEmpty() && !QPrinterInfo::printerInfo(report_.printerName).isNull())
        printer.setPrinterName(report_.printerName);
    printer.setCopyCount(qMax(1, report_.copies));
    printer.setDocName(report_.title);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    // An empty report still gets the range 1 to 1.
    dialog.setMinMax(1, qMax(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        report_.printTo(printer);
    } catch (const ReportError& e) {
        ShowOutputError(e.text());
    }
}

void ReportPreviewDialog::savePdf()
{
    QString name = report_.title.isEmpty() ? QStringLiteral("Bericht") : report_.title;
    // Replaces characters that Windows forbids in file names: "Umsatz 1/2" becomes "Umsatz 1_2".
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    // A PDF opens by a double click only under its own suffix, whatever the name holds else.
    const auto asPdf
        = [](const QString& path) { return SaveFileDialog::WithSuffix(path, QStringLiteral(".pdf")); };
    SaveFileDialog dialog(this, QStringLiteral("Als PDF speichern"), PdfStartFolder(),
        QStringLiteral("PDF-Dateien (*.pdf)"), asPdf);
    dialog.setObjectName(QStringLiteral("SavePdfDialog"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(name + QStringLiteral(".pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    try {
        report_.exportToPdf(asPdf(dialog.selectedFiles().constFirst()));
    } catch (const ReportError& e) {
        ShowOutputError(e.text());
    }
}

bool ReportPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The fitting zooms follow the size of the page area.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && zoom_ <= 0)
        render();
    // The resize is passed on, so the viewport still handles it itself.
    return QDialog::eventFilter(watched, event);
}

void ReportPreviewDialog::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(current_ + 1);
        return;
    case Qt::Key_PageUp:
        showPage(current_ - 1);
        return;
    case Qt::Key_Home:
        if (ctrl) {
            showPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (ctrl) {
            showPage(pageCount() - 1);
            return;
        }
        break;
    case Qt::Key_P:
        if (ctrl) {
            printReport();
            return;
        }
        break;
    default:
        break;
    }
    // Home and End without Ctrl land here too, as does Escape, which closes the dialog.
    QDialog::keyPressEvent(event);
}

void Report::preview(QWidget* parent)
{
    // Has to come before the dialog, whose constructor already draws the first page.
    prepare(true);
    ReportPreviewDialog dialog(*this, parent);
    dialog.exec();
}
