/*
 * Checks the layout of the report by exporting it to PDF and reading the text of its pages. The
 * tests start from the plain list of the fixture, add bands or elements to it or change its
 * options, and compare what is printed and on which page. Where the text cannot show the result,
 * they count the pictures in the file or look at the draw items of a prepared page. The money
 * formatter and the rich text loader are set outside the report, so the tests that install one
 * take it back before their checks.
 */
#include "ReportFixture.h"

#include <QBuffer>
#include <QImage>
#include <QTextDocument>

// Bands on pages: headers, title, flow, summary and footers; groups, sub-details, masks,
// stretching rich texts and pictures, as the PDF shows them.

TEST_F(ReportTest, ListRunsOverPagesWithHeadersOnEachAndTitleAndSummaryOnce)
{
    fill(130);
    makeList();
    const QStringList pages = pdfPages();
    // Three pages are needed so that there is one that is neither first nor last; there the title
    // and the summary must both be missing.
    ASSERT_GE(pages.size(), 3);
    QList<int> printed;
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pages[i].contains("Kopfzeile"));
        EXPECT_TRUE(pages[i].contains("Bezeichnung"));
        // Comparing two booleans checks both directions: the title must be on page 1 and must be
        // missing from the others. The summary line below works the same way for the last page.
        EXPECT_EQ(pages[i].contains("Titel der Liste"), i == 0);
        EXPECT_EQ(pages[i].contains("Ende der Liste"), i == pages.size() - 1);
        // The word boundary keeps the check for page 1 from matching "Seite 10".
        EXPECT_TRUE(pages[i].contains(QRegularExpression(QStringLiteral("Seite\\s+%1\\b").arg(i + 1))));
        printed += rowsOn(pages[i]);
    }
    QList<int> expected;
    for (int i = 1; i <= 130; ++i)
        expected << i;
    // The rows of the pages joined together must be exactly 1 to 130, so a row lost, printed twice
    // or moved at a page break shows up here.
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(int(report->pages().size()), 0) << "an export keeps no preview pages";
}

TEST_F(ReportTest, PageHeaderOnFirstPageAndFooterOnLastPageFollowTheOptions)
{
    struct Case {
        bool firstPageHeader;
        bool lastPageFooter;
    };
    fill(100);
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << c.firstPageHeader << c.lastPageFooter);
        // makeList opens rows at its end, so the table left open by the pass before is closed
        // first. The data itself is filled in once, before the loop.
        rows->close();
        makeList();
        report->firstPageHeader = c.firstPageHeader;
        report->lastPageFooter = c.lastPageFooter;
        const QStringList pages = pdfPages();
        // With a single page the first would also be the last, and the two options could not be
        // told apart; pages[1] below needs the second page as well.
        ASSERT_GE(pages.size(), 2);
        EXPECT_EQ(pages.first().contains("Kopfzeile"), c.firstPageHeader);
        EXPECT_TRUE(pages[1].contains("Kopfzeile"));
        EXPECT_TRUE(pages.first().contains("Seite"));
        EXPECT_EQ(pages.last().contains("Seite"), c.lastPageFooter);
    }
}

TEST_F(ReportTest, MasksFormatNumbersAndDatesAndMoneyTakesTheProgramsFormat)
{
    fill(1);
    setRow(1, "P_Betrag", 1234.5);
    makeList();
    ReportElement* date = report->addDBText(detail, "P_Datum", rows.get(), "P_Datum", {160, 0, 100, 16});
    date->mask = "dd.mm.yyyy";
    // A second element on the same field, this one without a mask. It shows the program's money
    // format while the masked amount beside it keeps its own.
    report->addDBText(detail, "P_Betrag2", rows.get(), "P_Betrag", {460, 0, 120, 16});
    // The comma and the dot in the mask are placeholders; the output uses the German separators,
    // so 1234.5 becomes "1.234,50". The date is that of row 1, one day after 1 March.
    EXPECT_TRUE(pdfPages().join("").contains("1.234,50"));
    EXPECT_TRUE(pdfPages().join("").contains("02.03.2024"));

    // QString::arg with a plain %1 does not use the locale, so this gives "1234.50 EUR" with a
    // decimal dot. That text cannot be confused with the masked "1.234,50".
    SetMoneyFormatter([](double v) { return QStringLiteral("%1 EUR").arg(v, 0, 'f', 2); });
    const QString text = pdfPages().join("");
    SetMoneyFormatter(nullptr);
    EXPECT_TRUE(text.contains("1234.50 EUR")) << "a money field without mask prints in the program's format";
    EXPECT_TRUE(text.contains("1.234,50")) << "a mask wins over the money format";
}

TEST_F(ReportTest, GroupHeaderOnAFieldStartsEachGroupOnANewPageAndClosesItWithItsFooter)
{
    fill(6, 2); // G1: 1-2, G2: 3-4, G3: 5-6
    makeList();
    ReportBand* group = report->addGroupHeader("GroupHeaderBand1", "P_Gruppe", 18);
    report->addDBText(group, "Gruppe", rows.get(), "P_Gruppe", {0, 0, 100, 16});
    report->addLabel(group, "L_Gruppe", "Gruppe:", {120, 0, 80, 16});
    // A new page per group must not leave an empty page before the first one: six rows in groups
    // of two have to give exactly three pages.
    group->forceNewPage = true;
    ReportBand* footer = report->addBand("GroupFooterBand1", BandType::GroupFooter, 18);
    // A footer band belongs to a group only through this link from the group's header band.
    group->groupFooter = footer;
    report->addLabel(footer, "L_GruppenEnde", "Gruppenende", {0, 0, 100, 16});

    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 3);
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(g);
        EXPECT_TRUE(pages[g].contains(QStringLiteral("G%1").arg(g + 1)));
        // For g = 1 this expects rows 3 and 4, so no row slips onto the page of a neighbouring
        // group.
        EXPECT_EQ(rowsOn(pages[g]), (QList<int>{2 * g + 1, 2 * g + 2}));
        EXPECT_EQ(pages[g].count("Gruppenende"), 1);
    }
    EXPECT_TRUE(pages[2].contains("Ende der Liste"));
}

TEST_F(ReportTest, SubDetailPrintsTheLinkedRowsUnderEachRowWithItsHeader)
{
    fill(3);
    // Row 1 gets two parts, row 2 none and row 3 one. Row 2 is the case in which printIfEmpty
    // makes a difference.
    addPart(1, 1, "Teil A1");
    addPart(2, 1, "Teil A2");
    addPart(3, 3, "Teil C1");
    for (const bool printIfEmpty : {false, true}) {
        SCOPED_TRACE(printIfEmpty);
        rows->close();
        parts->close();
        makeList();
        // The link is set up while parts is closed: the index on T_Ref, then the master field
        // P_ID, then the master table. With it the sub-detail sees only the parts whose T_Ref
        // equals the P_ID of the current row.
        parts->setIndexName("T_IRef");
        parts->setMasterFields("P_ID");
        parts->setMasterSource(rows.get());
        parts->open();
        ReportBand* sub = report->addSubDetail("QRSubDetail1", parts.get(), 16);
        report->addDBText(sub, "T_Text", parts.get(), "T_Text", {40, 0, 200, 16});
        ReportBand* head = report->addBand("GroupHeaderBand2", BandType::GroupHeader, 16);
        report->addLabel(head, "L_Teile", "Teile:", {20, 0, 100, 16});
        sub->headerBand = head;
        sub->printIfEmpty = printIfEmpty;

        const QString text = pdfPages().join("");
        const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
        QStringList flow;
        for (const QString& l : lines)
            if (l.contains("Zeile") || l.contains("Teil"))
                flow << l.simplified().section(' ', 0, 1);
        // The two lists differ only in the "Teile:" after "Zeile 2": the header of a row without
        // parts prints only with printIfEmpty.
        const QStringList expected = printIfEmpty ? QStringList{"Zeile 1", "Teile:", "Teil A1", "Teil A2",
                                         "Zeile 2", "Teile:", "Zeile 3", "Teile:", "Teil C1"}
                                                  : QStringList{"Zeile 1", "Teile:", "Teil A1", "Teil A2",
                                                      "Zeile 2", "Zeile 3", "Teile:", "Teil C1"};
        EXPECT_EQ(flow, expected);
    }
}

TEST_F(ReportTest, EmptyTablePrintsTheHeadingsOnlyWhenPrintIfEmpty)
{
    makeList();
    // No rows were filled in. The first export runs with the default of printIfEmpty, which has to
    // print the headings.
    QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Titel der Liste"));
    EXPECT_TRUE(pages[0].contains("Ende der Liste"));
    EXPECT_TRUE(rowsOn(pages[0]).isEmpty());

    report->printIfEmpty = false;
    // prepare returns the number of pages, so 0 means that nothing at all is laid out, not even
    // the title.
    EXPECT_EQ(report->prepare(true), 0);
}

TEST_F(ReportTest, StretchingRichTextGrowsItsBandThroughTheLoaderAndPushesLaterRows)
{
    fill(12);
    QStringList longText;
    for (int i = 1; i <= 25; ++i)
        longText << QStringLiteral("absatz %1").arg(i);
    // The stored text is in small letters and the loader below turns it into capitals. Capitals in
    // the PDF therefore prove that the text went through the loader.
    for (int id = 1; id <= 12; ++id)
        setRow(id, "P_Memo", longText.join('\n'));
    makeList();
    ReportElement* memo = report->addElement(ComponentClass::DBRichText, detail, "P_Memo", {40, 16, 400, 14});
    memo->dataSet = rows.get();
    memo->dataField = "P_Memo";
    memo->autoStretch = true;
    SetRichTextLoader([](const QString& stored, QTextDocument& doc) { doc.setPlainText(stored.toUpper()); });
    const QStringList pages = pdfPages();
    SetRichTextLoader(nullptr);

    const QString all = pages.join("");
    // "ABSATZ 25" is the last paragraph of a memo. Finding it once per row shows that no memo was
    // cut off at a page end.
    EXPECT_EQ(all.count("ABSATZ 25"), 12) << "every paragraph of every row prints, through the loader";
    EXPECT_FALSE(all.contains("absatz"));
    EXPECT_GE(pages.size(), 4) << "12 rows of 26 lines need several pages";
    QList<int> printed;
    for (const QString& p : pages)
        printed += rowsOn(p);
    // The row label must print once per row, even when the stretched band makes the list run over
    // several pages.
    EXPECT_EQ(printed.size(), 12);
}

TEST_F(ReportTest, PicturesComeFromAPictureFieldOrTheElementCentredOrStretched)
{
    fill(2);
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The buffer writes straight into png, so after save the array holds a complete PNG file,
    // which is stored in the picture field as it is.
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    setRow(1, "P_Bild", png);
    makeList();
    ReportElement* field = report->addElement(ComponentClass::Image, detail, "P_Bild", {460, 0, 80, 16});
    field->dataSet = rows.get();
    field->dataField = "P_Bild";
    field->stretch = true;
    ReportElement* logo = report->addElement(ComponentClass::Image, title, "F_Logo", {400, 0, 100, 30});
    // This picture sits on the element itself, without data set or field, and prints once with the
    // title.
    logo->picture = img;
    logo->center = true;
    const QString file = dir.file("bilder.pdf");
    report->exportToPdf(file);
    // One picture comes from row 1 and one from the title. The pictures are counted in the file
    // because the page text does not show them.
    EXPECT_EQ(PdfImageCount(file), 2) << "row 2 has no picture";
}

TEST_F(ReportTest, ChildBandFollowsItsPrintedParentWithMemosAndShapes)
{
    fill(4);
    makeList();
    ReportBand* child = report->addChildBand("ChildBand1", detail, 16);
    ReportElement* memo = report->addElement(ComponentClass::Memo, child, "Memo1", {40, 0, 120, 14});
    memo->caption = "Hinweis zu dieser Zeile mit einem Text, der in der schmalen Spalte umbrechen muss";
    memo->autoStretch = true;
    ReportElement* line = report->addElement(ComponentClass::Shape, child, "Shape1", {0, 14, 600, 2});
    line->shape = ShapeKind::HorLine;
    // The handler runs while the report stands on the row to be printed, so rows gives the current
    // P_ID. It refuses row 3, and the child band must then be left out too.
    detail->beforePrint
        = [&](ReportBand&, bool& print) { print = rows->fieldByName("P_ID")->asInteger() != 3; };

    const QString text = pdfPages().join("");
    EXPECT_EQ(rowsOn(text), (QList<int>{1, 2, 4}));
    EXPECT_EQ(text.count("Hinweis zu dieser"), 3) << "no child under the left-out row";
    // "muss" is the last word of the caption, so it is printed only if the wrapped memo is not cut
    // off.
    EXPECT_EQ(text.count(QRegularExpression("\\bmuss\\b")), 3) << "the memo prints whole";

    // An export keeps no pages, so the report is prepared here to make its draw items readable.
    report->prepare(false);
    int lines = 0;
    double memoHeight = 0;
    for (const ReportDrawItem& item : report->pages()[0].items) {
        // The line was designed 600 wide; the limit of 500 picks it out without depending on the
        // exact scaled length.
        if (item.kind == ReportDrawItem::Kind::Line && item.line.dx() > 500)
            ++lines;
        if (item.text.startsWith("Hinweis"))
            memoHeight = item.rect.height();
    }
    EXPECT_EQ(lines, 3);
    EXPECT_GT(memoHeight, 14) << "the memo needs more than its designed height";
}
