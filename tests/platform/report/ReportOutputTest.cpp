/*
 * Checks the ways a finished report leaves the program: through QPrinter, as a PDF file, and in
 * the preview window with its own PDF button. The preview tests prepare the report first and hand
 * it to the dialog, then work its buttons as a user would. Modal windows block the call that opens
 * them, so a timer or a ModalScript has to be ready before that call. The test for saving also
 * redirects the documents folder through environment variables, which are restored when it ends.
 */
#include "ReportFixture.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <optional>

// Printer, PDF errors and the preview window.

TEST_F(ReportTest, PrinterOutputGoesThroughQPrinter)
{
    fill(80);
    makeList();
    QPrinter printer(QPrinter::HighResolution);
    // With the PDF format QPrinter writes to a file and needs no real printer, and the result can
    // be read back page by page.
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
        // Neither folder of this path is created, so the file cannot be opened for writing.
        report->exportToPdf(dir.file("fehlt/ordner/x.pdf"));
        // Reached only when no error was thrown; otherwise the export has already jumped to the
        // handler.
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
    // The widgets are found by their object names, so renaming one in the dialog breaks this test.
    // The ASSERT below stops before a missing one is used.
    auto* label = dialog.findChild<QLabel*>("lbSeite");
    auto* next = dialog.findChild<QPushButton*>("btnNaechsteSeite");
    auto* last = dialog.findChild<QPushButton*>("btnLetzteSeite");
    auto* first = dialog.findChild<QPushButton*>("btnErsteSeite");
    ASSERT_TRUE(label && next && last && first);
    EXPECT_EQ(label->text(), "Seite 1 von 3");
    // On page 1 there is nothing to go back to, and on page 3, further down, nothing to go on to;
    // the buttons must show that.
    EXPECT_FALSE(first->isEnabled());
    next->click();
    EXPECT_EQ(label->text(), "Seite 2 von 3");
    last->click();
    EXPECT_EQ(label->text(), "Seite 3 von 3");
    EXPECT_FALSE(next->isEnabled());

    dialog.setZoom(100);
    // At 100 percent the page has its true size: an A4 page is 210 mm wide, or 210 / 25.4 = 8.27
    // inches. At 96 dpi and a pixel ratio of 1 that is about 794 pixels. The tolerance of 2 covers
    // rounding.
    const double expectedWidth = 210 / 25.4 * dialog.logicalDpiX() * dialog.devicePixelRatioF();
    EXPECT_NEAR(dialog.pageImage().width(), expectedWidth, 2);
    int dark = 0;
    const QImage img = dialog.pageImage().convertToFormat(QImage::Format_Grayscale8);
    // Looks at every second pixel in both directions, which is enough to tell a page with text
    // from a blank one. Each comparison that holds adds 1 to the count.
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50) << "the page shows its text";
}

TEST_F(ReportTest, PreviewReturnsWhenTheWindowIsClosed)
{
    fill(3);
    makeList();
    // The timer has to be set before preview, which does not return while its window is open. It
    // fires once an event loop runs, and that is the loop of the modal window.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    report->preview();
    // The prepared page is still there after the window has closed, unlike after an export.
    EXPECT_EQ(report->pages().size(), 1u);
}

TEST_F(ReportTest, PdfIsSavedFromTheDocumentsFolderUnderItsSuffix)
{
    fill(3);
    makeList();
    ASSERT_EQ(report->prepare(true), 1);
    // The user's documents folder lies in a home of the test's own.
    TempDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Dokumente")));
    QFile dirs(home.file("config/user-dirs.dirs"));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("config")) && dirs.open(QIODevice::WriteOnly));
    // On Linux, QStandardPaths reads this file from XDG_CONFIG_HOME and replaces $HOME with the
    // home folder, so both variables have to point into the test's folder.
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    dirs.close();
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The guard also runs when an ASSERT leaves the test early. A variable that was not set before
    // is removed again rather than left behind empty.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.file("config").toLocal8Bit());
    const QString documents = home.file("Dokumente");
    // Stops the test before anything is saved if the redirection did not work, so no files end up
    // in the real documents folder.
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);

    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"Monatsliste", "Monatsliste.pdf"},
        {"Stand 12.2026", "Stand 12.2026.pdf"},
        {"Kopie.PDF", "Kopie.PDF"},
    };
    ReportPreviewDialog dialog(*report);
    dialog.show();
    auto* pdf = dialog.findChild<QPushButton*>("btnPdf");
    ASSERT_NE(pdf, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString startFolder;
        QString proposed;
        // The script is set up before the click, because the click returns only after the file
        // dialog has closed.
        ModalScript script{[&](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
            if (!files || !name) {
                ADD_FAILURE() << "not the file dialog: " << modal->objectName().toStdString();
                // An unexpected window is closed so that the click below returns instead of
                // waiting for input.
                modal->close();
                return;
            }
            // The folder and the proposed name are copied while the dialog is open and compared
            // after the click.
            startFolder = files->directory().absolutePath();
            proposed = name->text();
            // Selecting the text first makes the typed name replace the proposal instead of adding
            // to it.
            name->selectAll();
            QTest::keyClicks(name, QString::fromUtf8(c.typed));
            QTest::keyClick(name, Qt::Key_Return);
        }};
        pdf->click();
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(startFolder, documents);
        // The proposed name is the title that makeList gave the report, with the suffix added.
        EXPECT_EQ(proposed, QStringLiteral("Testliste.pdf"));
        const QString saved = documents + u'/' + QString::fromUtf8(c.saved);
        ASSERT_TRUE(QFileInfo::exists(saved)) << QDir(documents).entryList().join(u'|').toStdString();
        EXPECT_TRUE(PdfPages(saved).join(u'\n').contains(QStringLiteral("Zeile 3")));
    }
    EXPECT_EQ(QDir(documents).entryList(QDir::Files).size(), 3);

    // A name with a dot gets ".pdf" too, and the question whether to replace a file is about the
    // file of that name: "No" keeps it (the dialog stays for another name), "Yes" replaces it.
    const QString existing = documents + QStringLiteral("/Stand 12.2026.pdf");
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "kept");
        {
            // Each pass starts with a file that is not a PDF, so its first bytes later tell
            // whether it was replaced.
            QFile old(existing);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("alt");
        }
        QString question;
        const ModalScript::Step typeName = [](QWidget* modal) {
            auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Stand 12.2026"));
            // Queued: the question it raises is the next step's.
            QMetaObject::invokeMethod(
                name, [name] { QTest::keyClick(name, Qt::Key_Return); }, Qt::QueuedConnection);
        };
        const ModalScript::Step answer = [&question, replace](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr) << modal->metaObject()->className();
            question = box->text();
            box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        };
        const ModalScript::Step cancel = [](QWidget* modal) {
            // Kept: the file dialog is still open and is cancelled.
            EXPECT_NE(qobject_cast<QFileDialog*>(modal), nullptr) << modal->metaObject()->className();
            modal->close();
        };
        std::optional<ModalScript> script;
        // "Yes" ends the dialog after two steps. "No" leads back to the file dialog, which needs a
        // third step to close it.
        if (replace)
            script.emplace(std::initializer_list<ModalScript::Step>{typeName, answer});
        else
            script.emplace(std::initializer_list<ModalScript::Step>{typeName, answer, cancel});
        pdf->click();
        EXPECT_EQ(script->remaining(), 0);
        // The question must name the file with its suffix, although the name was typed without
        // one.
        EXPECT_TRUE(question.contains(QStringLiteral("Stand 12.2026.pdf"))) << question.toStdString();
        QFile written(existing);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // A PDF file starts with "%PDF"; the file that was kept still starts with "alt".
        EXPECT_EQ(written.readAll().startsWith("%PDF"), replace);
    }
}
