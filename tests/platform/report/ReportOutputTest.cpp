#include "ReportFixture.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

// Printer, PDF errors and the preview window.

TEST_F(ReportTest, PrinterOutputGoesThroughQPrinter)
{
    fill(80);
    makeList();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir.file("drucker.pdf");
    printer.setOutputFileName(file);
    report->printTo(printer);
    const QStringList pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains("Zeile 80"));
}

TEST_F(ReportTest, UnwritablePdfFileGivesAGermanError)
{
    makeList();
    try {
        report->exportToPdf(dir.file("fehlt/ordner/x.pdf"));
        FAIL() << "no error";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains("kann nicht geschrieben werden")) << e.text().toStdString();
    }
}

TEST_F(ReportTest, PreviewWindowNavigatesZoomsAndDrawsThePages)
{
    fill(130);
    makeList();
    ASSERT_EQ(report->prepare(true), 3);
    ReportPreviewDialog dialog(*report);
    dialog.show();
    auto* label = dialog.findChild<QLabel*>("lbSeite");
    auto* next = dialog.findChild<QPushButton*>("btnNaechsteSeite");
    auto* last = dialog.findChild<QPushButton*>("btnLetzteSeite");
    auto* first = dialog.findChild<QPushButton*>("btnErsteSeite");
    ASSERT_TRUE(label && next && last && first);
    EXPECT_EQ(label->text(), "Seite 1 von 3");
    EXPECT_FALSE(first->isEnabled());
    next->click();
    EXPECT_EQ(label->text(), "Seite 2 von 3");
    last->click();
    EXPECT_EQ(label->text(), "Seite 3 von 3");
    EXPECT_FALSE(next->isEnabled());

    dialog.setZoom(100);
    const double expectedWidth = 210 / 25.4 * dialog.logicalDpiX() * dialog.devicePixelRatioF();
    EXPECT_NEAR(dialog.pageImage().width(), expectedWidth, 2);
    int dark = 0;
    const QImage img = dialog.pageImage().convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50) << "the page shows its text";
}

TEST_F(ReportTest, PreviewReturnsWhenTheWindowIsClosed)
{
    fill(3);
    makeList();
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    report->preview();
    EXPECT_EQ(report->pages().size(), 1u);
}
