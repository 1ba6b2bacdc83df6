/*
 * Each test fills the table, builds the standard list and attaches lambdas to its events. It then
 * runs the report and reads the result, either as page texts of the PDF or as draw items when
 * fonts and colours matter. The lambdas refer to the test's local variables, so the report has to
 * run while these are alive. A band's beforePrint can cancel it, an element's onPrint can change
 * its text and style, and afterPrint learns whether the band was printed.
 */
#include "ReportFixture.h"
#include "platform/report/ReportPage.h"

#include <QDate>

// The events of report, bands and elements: carry-over sums and the end of the data, cancelled
// bands, forced new pages, changed styles, expressions and one fresh start per pass.

namespace
{

// Takes the first match only and returns -1 if the word is missing or no digits follow it. The
// word goes into the pattern unescaped, so it must not contain regex characters.
int NumberAfter(const QString& page, const QString& word)
{
    const QRegularExpression re(word + QStringLiteral("\\s+(\\d+)"));
    const QRegularExpressionMatch m = re.match(page);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

TEST_F(ReportTest, CarryOverInFootersAndHeadersStopsAtTheEndEvenWhenTheSummaryTakesItsOwnPage)
{
    fill(100);
    // The short summary shares the last page with rows; the tall one has to move to a page of its
    // own.
    for (const int summaryHeight : {20, 900}) {
        SCOPED_TRACE(summaryHeight);
        // The second round builds the list anew on the same table, so the rows are closed first.
        rows->close();
        makeList();
        summary->height = summaryHeight;
        double sum = 0;
        int passes = 0;
        // Fires once per pass. Without the reset the PDF pass would start from the 5050 the
        // preview had summed.
        report->beforePrint = [&](Report&) {
            sum = 0;
            ++passes;
        };
        // Summed from the field, whatever the element prints.
        amount->onPrint = [&](ReportElement&, QString& text) {
            sum += rows->fieldByName("P_Betrag")->asFloat();
            text.clear();
        };
        ReportElement* carry = report->addLabel(pageFooter, "lb_Uebertrag0", "", {0, 0, 200, 16});
        carry->onPrint = [&](ReportElement&, QString& text) {
            // Once the last row is done and no further page follows, the footer has nothing to
            // carry over and stays empty.
            text = report->reachedEnd() ? QString() : QStringLiteral("Übertrag %1").arg(sum);
        };
        ReportElement* brought = report->addLabel(pageHeader, "lb_Uebertrag", "", {300, 0, 200, 16});
        brought->onPrint = [&](ReportElement&, QString& text) {
            // The header prints before the rows of its page, so the sum still stands at the end of
            // the page before.
            text = report->pageNumber() > 1 ? QStringLiteral("Vortrag %1").arg(sum) : QString();
        };
        columnHeader->beforePrint = [&](ReportBand&, bool& print) { print = !rows->eof(); };

        report->prepare(true); // a preview pass first: the PDF pass starts from zero again
        const QStringList pages = pdfPages();
        EXPECT_EQ(passes, 2);
        ASSERT_GE(pages.size(), 2);
        int total = 0;
        for (int i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i);
            for (const int row : rowsOn(pages[i]))
                total += row;
            const bool last = i == pages.size() - 1;
            // The running total of the rows found so far must equal the footer's number: if page
            // one held rows 1 to 40, both would be 820.
            EXPECT_EQ(NumberAfter(pages[i], "Übertrag"), last ? -1 : total);
            EXPECT_EQ(NumberAfter(pages[i], "Vortrag"), i == 0 ? -1 : NumberAfter(pages[i - 1], "Übertrag"));
        }
        EXPECT_EQ(total, 5050);
        if (summaryHeight > 100) {
            EXPECT_TRUE(rowsOn(pages.last()).isEmpty()) << "the summary stands alone on the last page";
            EXPECT_FALSE(pages.last().contains("Bezeichnung")) << "no column heading without lines";
            // The rows have run out on this page but the summary is still to come, so the full sum
            // is carried over.
            EXPECT_EQ(NumberAfter(pages[pages.size() - 2], "Übertrag"), 5050);
        }
    }
}

TEST_F(ReportTest, CancelledBandsAreLeftOutAndTheirAfterPrintSaysSo)
{
    fill(6);
    makeList();
    QList<bool> printed;
    detail->beforePrint
        = [&](ReportBand&, bool& print) { print = rows->fieldByName("P_ID")->asInteger() % 2 == 1; };
    // Called for cancelled bands too, so six rows give six entries, with false for the even ones.
    detail->afterPrint = [&](ReportBand&, bool didPrint) { printed << didPrint; };
    EXPECT_EQ(rowsOn(pdfPages().join("")), (QList<int>{1, 3, 5}));
    EXPECT_EQ(printed, (QList<bool>{true, false, true, false, true, false}));
}

TEST_F(ReportTest, NewPageFromAnAfterPrintEventStartsTheNextRowOnANewPage)
{
    fill(10);
    makeList();
    // The break is requested after row 5 has been printed, so that row stays on the old page and
    // row 6 opens the new one.
    detail->afterPrint = [&](ReportBand&, bool) {
        if (rows->fieldByName("P_ID")->asInteger() == 5)
            report->newPage();
    };
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(rowsOn(pages[0]), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(rowsOn(pages[1]), (QList<int>{6, 7, 8, 9, 10}));
}

TEST_F(ReportTest, PrintEventsChangeTextFontColourAndBackgroundOfTheirElement)
{
    fill(3);
    makeList();
    ReportElement* text = report->element("P_Text");
    // One element object prints each row, so the handler sets both states each time; setting only
    // the marked one would leave row 3 bold and red.
    text->onPrint = [&](ReportElement& e, QString& value) {
        const bool marked = rows->fieldByName("P_ID")->asInteger() == 2;
        e.font.setStyle(fsBold, marked);
        e.font.color = marked ? clRed : clBlack;
        e.transparent = !marked;
        e.color = clSilver;
        if (marked)
            value += QStringLiteral(" (markiert)");
    };
    // The draw items are inspected directly, since the extracted PDF text shows neither font nor
    // colour.
    report->prepare(false);
    ASSERT_EQ(report->pages().size(), 1u);
    const ReportDrawItem* marked = nullptr;
    const ReportDrawItem* plain = nullptr;
    bool filled = false;
    for (const ReportDrawItem& item : report->pages()[0].items) {
        if (item.text == "Zeile 2 (markiert)")
            marked = &item;
        if (item.text == "Zeile 1")
            plain = &item;
        // clSilver is 192 in each channel. Only the marked row is not transparent, so the fill
        // comes from it.
        if (item.kind == ReportDrawItem::Kind::Fill && item.brush == QColor(192, 192, 192))
            filled = true;
    }
    ASSERT_TRUE(marked && plain);
    EXPECT_TRUE(marked->font.bold());
    EXPECT_EQ(marked->color, QColor(Qt::red));
    EXPECT_FALSE(plain->font.bold());
    EXPECT_EQ(plain->color, QColor(Qt::black));
    EXPECT_TRUE(filled);
}

TEST_F(ReportTest, ExpressionsAndSystemDataPrintPageNumbersDatesAndFields)
{
    fill(2);
    makeList();
    ReportElement* expr = report->addElement(ComponentClass::Expr, detail, "QRExpr1", {200, 0, 100, 16});
    // The numeric field and the page number are joined as text: row 1 on page 1 gives "Nr 1/1".
    expr->expression = "'Nr ' + P_ID + '/' + PAGENUMBER";
    ReportElement* date
        = report->addElement(ComponentClass::SysData, title, "QRDruckdatum", {320, 0, 200, 16});
    date->sysData = SysDataKind::Date;
    date->sysDataText = "Datum: ";
    bool previewing = false;
    // Keeps the state seen at the last detail band, so it reads true after the preview pass and
    // false after the PDF pass.
    detail->beforePrint = [&](ReportBand&, bool&) { previewing = report->isPreviewing(); };
    report->prepare(true);
    EXPECT_TRUE(previewing);
    const QString text = pdfPages().join("");
    EXPECT_FALSE(previewing);
    EXPECT_TRUE(text.contains("Nr 1/1"));
    EXPECT_TRUE(text.contains("Nr 2/1"));
    EXPECT_TRUE(text.contains("Datum: " + QDate::currentDate().toString("dd.MM.yyyy")));
}
