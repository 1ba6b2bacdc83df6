/*
 * Runs layout loading and saving against real files and a live Report. ApplyFormLayout reads a
 * file, changes the report and sets the globals LayoutPrinterIndex, LayoutFirstBin and
 * LayoutNextBin; SaveFormLayoutFile writes the document that LayoutDocumentOf takes from a report.
 * Failures surface as message texts gathered in boxes, which must be cleared between steps that
 * count them.
 */
#include "printforms/layout/FormLayout.h"

#include "LayoutEditorFixture.h"
#include "support/FaultyDisk.h"

#include <QDir>

namespace
{

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class FormLayoutTest : public LayoutEditorFixture
{
};

} // namespace

TEST_F(FormLayoutTest, FileOverridesWhatItNamesAndSetsPrinterAndBin)
{
    // PrintFormPath(75001) leads to this same file. It names one margin, one band and one label,
    // so everything else shows whether the design is kept.
    writeLayout("ORM75001.QFD",
        "OPTIONS:PRINDEX=5;OBINFIRST=4;OBINNEXT=7;\r\nFormBorderleft=38\r\n"
        "==================================================\r\nDetailBand1\r\nHeight=55\r\n"
        "----------------------------------------\r\nQRLabel1\r\nLeft=44\r\nCaption=Liste=alle\r\n"
        "Enabled=false\r\n----------------------------------------\r\n");
    std::unique_ptr<Report> report = makeReport();
    // Printer and bin start with other values, so that the checks below prove they were replaced.
    report->printerName = QStringLiteral("alt");
    report->paperBin = 2;
    ApplyFormLayout(report.get(), PrintFormPath(75001));
    EXPECT_TRUE(boxes->texts().isEmpty());
    EXPECT_EQ(LayoutPrinterIndex, 5);
    EXPECT_EQ(LayoutFirstBin, 4);
    EXPECT_EQ(LayoutNextBin, 7);
    // The report takes the first-page bin; the bin for the following pages is kept in the global
    // alone.
    EXPECT_EQ(report->paperBin, 4);
    EXPECT_EQ(report->printerName, QString()); // index 5 is beyond the installed printers
    EXPECT_DOUBLE_EQ(report->leftMargin, 10.0);
    // The file has no bottom margin, so this is still the design's.
    EXPECT_DOUBLE_EQ(report->bottomMargin, 15.0);
    EXPECT_EQ(report->band(QStringLiteral("DetailBand1"))->height, 55);
    ReportElement* label = report->element(QStringLiteral("QRLabel1"));
    EXPECT_EQ(label->left, 44);
    EXPECT_EQ(label->caption, QStringLiteral("Liste=alle"));
    EXPECT_FALSE(label->enabled);
    // Named after the detail band: it now sits on it.
    EXPECT_EQ(label->band, report->band(QStringLiteral("DetailBand1")));
    // K_Nr has no block in the file and therefore stays where the design put it.
    EXPECT_EQ(report->element(QStringLiteral("K_Nr"))->band, report->band(QStringLiteral("PageHeaderBand1")));
}

TEST_F(FormLayoutTest, UnreadableFileKeepsTheDesignAfterANotice)
{
    // A folder where the file should be cannot be read as a file.
    QDir().mkpath(PrintFormPath(75002));
    // The first path is the folder, the second does not exist; both must end in the same notice.
    for (const QString& file : QStringList{PrintFormPath(75002), PrintFormPath(75003)}) {
        SCOPED_TRACE(file.toStdString());
        boxes->clear();
        std::unique_ptr<Report> report = makeReport();
        report->paperBin = 3;
        // A leftover from an earlier load. If it were not reset, the report's bin would become 9
        // instead of 0.
        LayoutFirstBin = 9;
        ApplyFormLayout(report.get(), file);
        ASSERT_EQ(boxes->count(), 1);
        EXPECT_EQ(boxes->texts().first(),
            QStringLiteral("Formularlayout konnte nicht aus\n") + file
                + QStringLiteral("\ngeladen werden!\nVoreinstellungen werden verwendet"));
        // The design's own margin; a margin read from 38 pixels would be exactly 10.0.
        EXPECT_DOUBLE_EQ(report->leftMargin, 10.1);
        EXPECT_EQ(report->element(QStringLiteral("QRLabel1"))->left, 10);
        EXPECT_EQ(report->paperBin, 0);
        EXPECT_EQ(LayoutPrinterIndex, -1);
    }
    // An empty file applies nothing and says nothing.
    boxes->clear();
    // Being empty is not a read error, so no notice may appear.
    writeLayout("ORM75004.QFD", "");
    std::unique_ptr<Report> report = makeReport();
    ApplyFormLayout(report.get(), PrintFormPath(75004));
    EXPECT_TRUE(boxes->texts().isEmpty());
}

TEST_F(FormLayoutTest, FailedWriteReportsAndLeavesTheOldFileWhole)
{
    const QByteArray old = "OPTIONS:PRINDEX=-1;OBINFIRST=0;OBINNEXT=0;\r\nFRMTITLE:Alt\r\n";
    writeLayout("ORM75001.QFD", old);
    std::unique_ptr<Report> report = makeReport();
    FormLayoutDocument layout = LayoutDocumentOf(*report);
    layout.title = QStringLiteral("Neu");
    {
        // The layout needs more than 200 bytes, so the write breaks off partway. The inner scope
        // ends the limit before the later save, which has to succeed.
        ScopedFileSizeLimit limit(200);
        EXPECT_FALSE(SaveFormLayoutFile(PrintFormPath(75001), layout));
    }
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->texts().first(),
        QStringLiteral("Kann Datei\n") + PrintFormPath(75001) + QStringLiteral("\nnicht erstellen!"));
    // The old bytes survive, so a failed save must not have truncated or partly overwritten the
    // target.
    EXPECT_EQ(readLayout("ORM75001.QFD"), old);
    // No half-written helper file may stay behind in the folder either.
    EXPECT_EQ(QDir(layoutFolder).entryList(QDir::Files), QStringList{"ORM75001.QFD"});

    // A folder that does not exist: the same error, nothing written.
    boxes->clear();
    EXPECT_FALSE(SaveFormLayoutFile(layoutFolder + "fehlt/ORM75001.QFD", layout));
    EXPECT_EQ(boxes->count(), 1);

    // And when it works, the file is the writer's.
    EXPECT_TRUE(SaveFormLayoutFile(PrintFormPath(75001), layout));
    EXPECT_EQ(readLayout("ORM75001.QFD"), WriteFormLayout(layout));
}

// The reader puts an element on the last band named before it. A label added last must therefore
// still be written ahead of the next band's block, or it would move to DetailBand1 on loading.
TEST_F(FormLayoutTest, ElementsAddedLaterToAnEarlierBandStayOnItThroughAFile)
{
    // Both reports need the late label, because a block whose name the report does not know is
    // passed over.
    const auto make = [] {
        std::unique_ptr<Report> r = makeReport();
        r->addLabel(r->band(QStringLiteral("PageHeaderBand1")), QStringLiteral("QRLabelSpaet"),
            QStringLiteral("x"), QRect(1, 2, 30, 10));
        return r;
    };
    std::unique_ptr<Report> written = make();
    const FormLayoutDocument layout = LayoutDocumentOf(*written);
    ASSERT_TRUE(SaveFormLayoutFile(PrintFormPath(75009), layout));
    std::unique_ptr<Report> read = make();
    ApplyFormLayout(read.get(), PrintFormPath(75009));
    EXPECT_EQ(
        read->element(QStringLiteral("QRLabelSpaet"))->band, read->band(QStringLiteral("PageHeaderBand1")));
    EXPECT_EQ(read->element(QStringLiteral("QRImage1"))->band, read->band(QStringLiteral("DetailBand1")));
    // Comparing the whole output catches any other element that moved or changed on the way.
    EXPECT_EQ(WriteFormLayout(LayoutDocumentOf(*read)).toStdString(), WriteFormLayout(layout).toStdString());
}
