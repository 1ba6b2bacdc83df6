/*
 * Prints invoices through PrintRechnungReport and checks the text, in places also the draw items,
 * of the finished pages. addInvoice turns a list of Line values into line rows and a head row
 * whose totals it works out itself, layoutShowing saves the design with chosen elements switched
 * on or off, and the base fixture collects pages, output count and preview flag. Invoice and
 * layout must exist before the print. Tests that look inside the report set onOutput, which
 * receives the Report while the print is still running.
 */
#include "printforms/sales/QRRechnung.h"

#include "ReportFormFixture.h"
#include "core/base/Money.h"
#include "platform/report/ReportMetrics.h"
#include "printforms/registry/PrintFormShellHooks.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

// The invoice as printed: pages, carry-over, VAT rates, copy mark, number mask, line kinds and
// amounts hidden by Suppress.txt; the stored lines stay untouched.

namespace
{

// Switched on by the tests that read the running sum from the page text.
const QStringList kCarryOver = {"L_Uebertrag", "lb_Uebertrag", "L_Uebertrag0", "lb_Uebertrag0"};
const QStringList kVatGroups = {
    "L_Mwst8_2", "R_Netto2", "L_Mwst8Summe", "R_Mwst2", "L_Mwst16_2", "R_Netto1", "L_Mwst16Summe", "R_Mwst1"};

// The defaults describe a normal line at the rate of key 1. vatKey is an index into the sums of
// addInvoice, so it has to be 1 or 2 to reach the head's totals. An empty text is replaced by a
// numbered one there.
struct Line {
    int kind = 0; // S_PosArt
    double net = 0;
    int vatKey = 1;
    QString text;
};

// Must agree with the two rates SetUp writes to MwstSatz.DB, since lines and expected totals are
// computed from this function.
double Rate(int key)
{
    return key == 2 ? 7.0 : 19.0;
}

// Amounts such as "1.234,56" after a word, in page order.
QList<double> AmountsAfter(const QString& page, const QString& word)
{
    QList<double> list;
    // The word goes into the pattern unescaped, so it must hold no regex characters. The white
    // space may include line breaks, and exactly two decimals after a comma are needed.
    const QRegularExpression re(word + QStringLiteral("\\s+(-?[\\d.]+,\\d\\d)"));
    for (auto it = re.globalMatch(page); it.hasNext();)
        list << AmountToFloatDE(it.next().captured(1));
    return list;
}

} // namespace

class InvoiceTest : public ReportFormTest
{
protected:
    void SetUp() override
    {
        ReportFormTest::SetUp();
        setCompanyTexts({{"F_REBriefkopf", "Musterdienste GmbH, Gartenweg 5, 12345 Musterstadt"},
            {"F_REBrieffussRg", "Bankverbindung: Sparkasse Musterstadt"},
            {"F_AbsenderZeileRg", "Musterdienste GmbH - Gartenweg 5 - 12345 Musterstadt"}});
        // Emptied first, so that the two rates written next are the only ones the report can find.
        Table rates("TuloDB", "MwstSatz.DB");
        rates.open();
        rates.emptyTable();
        writeRows("TuloDB", "MwstSatz.DB",
            {{{"Mwst_ID", 1}, {"Mwst_Nr", 1}, {"Mwst_Satz", 19.0}, {"Mwst_GueltigVon", QDate(2007, 1, 1)}},
                {{"Mwst_ID", 2}, {"Mwst_Nr", 2}, {"Mwst_Satz", 7.0},
                    {"Mwst_GueltigVon", QDate(2007, 1, 1)}}});
        // The hook reads the member at call time, so a test can change copyMarkSwitch between two
        // prints.
        PrintFormShell().GetRgKopieVermerk = [this] { return copyMarkSwitch; };
    }

    void TearDown() override
    {
        // The hook holds a pointer to this test object and has to go before the object does.
        PrintFormShell().GetRgKopieVermerk.reset();
        ReportFormTest::TearDown();
    }

    // An invoice with its lines and totals in the working or archive database.
    void addInvoice(int id, const QList<Line>& lines, const QString& database = "TuloDB", int drucke = 0)
    {
        double net[3] = {};
        double vat[3] = {};
        QList<QVariantMap> rows;
        int pos = 0;
        for (const Line& l : lines) {
            ++pos;
            // VAT is rounded per line and then summed: 167.43 at 7 % gives 11.7201, stored as
            // 11.72.
            const double v = RoundMoney(l.net * Rate(l.vatKey) / 100);
            // Lines of other kinds get their row with amounts but add nothing to the invoice
            // totals.
            if (l.kind == 0) {
                net[l.vatKey] += l.net;
                vat[l.vatKey] += v;
            }
            // S_ID is the invoice number times 1000 plus the position, so ids stay unique across
            // invoices up to 999 lines: invoice 7 starts at 7001. Quantity is fixed at 2, which
            // makes the unit price half the net.
            rows << QVariantMap{{"S_ID", id * 1000 + pos}, {"S_Ref", id}, {"S_PosNr", pos * 100},
                {"S_Menge", 2.0}, {"S_MengBez", "Std"}, {"S_EPreis", l.net / 2}, {"S_Netto", l.net},
                {"S_MwstKz", l.vatKey}, {"S_Mwst", Rate(l.vatKey)}, {"S_MwstBetrag", v},
                {"S_Brutto", l.net + v}, {"S_PosArt", l.kind},
                {"S_Text", l.text.isEmpty() ? QStringLiteral("Leistung %1").arg(pos) : l.text}};
        }
        writeRows(database, "RechSatz.DB", rows);
        const double netTotal = net[1] + net[2];
        const double vatTotal = vat[1] + vat[2];
        // Net and VAT are kept per rate key as well as in total. The number has two padded digits
        // at its end, so id 7 becomes 2024-0807.
        writeRows(database, "Rechkopf.DB",
            {{{"R_ID", id}, {"R_Nr", QStringLiteral("2024-08%1").arg(id, 2, 10, QLatin1Char('0'))},
                {"R_Jahr", 2024}, {"R_KundenNr", 4711}, {"R_ObjektNr", 12}, {"R_OMatch", "MEIER"},
                {"R_OName1", "Hausverwaltung Meier"}, {"R_OStrasse", "Lindenallee 3"}, {"R_OPlz", "54321"},
                {"R_OOrt", "Beispielstadt"}, {"R_DatumDruck", QDate(2024, 3, 15)},
                {"R_DatumErstell", QDate(2024, 3, 14)}, {"R_Netto", netTotal}, {"R_Mwst", vatTotal},
                {"R_Brutto", netTotal + vatTotal}, {"R_Netto1", net[1]}, {"R_Netto2", net[2]},
                {"R_Mwst1", vat[1]}, {"R_Mwst2", vat[2]},
                {"R_ZahlBed", "Zahlbar innerhalb von 14 Tagen ohne Abzug."}, {"R_Drucke", drucke}}});
    }

    // The variant 10001 with the named elements shown.
    QString layoutShowing(const QStringList& names, const QStringList& hidden = {})
    {
        TQR_Rechnung design;
        return writeLayout(design, 10001, [&](Report& r) {
            // Shows first and hides second, so a name in both lists ends up hidden.
            show(r, names);
            show(r, hidden, false);
        });
    }

    static QList<Line> mixedLines(int n)
    {
        QList<Line> lines;
        for (int i = 1; i <= n; ++i)
            lines << Line{0, 10.0 + i, i % 2 ? 1 : 2, {}};
        return lines;
    }

    bool copyMarkSwitch = false;
};

TEST_F(InvoiceTest, ThreePagesCarryTheRunningNetSumFromFooterToNextHeaderAndNameTheRatesApplied)
{
    // A hundred lines are enough for a first, a middle and a last page, which differ in header and
    // footer.
    const QList<Line> lines = mixedLines(100);
    addInvoice(7, lines);
    PrintRechnungReport(7, false, false, layoutShowing(kCarryOver + kVatGroups));
    ASSERT_EQ(outputs, 1);
    EXPECT_FALSE(lastPreview);
    ASSERT_EQ(pages.size(), 3);

    EXPECT_TRUE(pages[0].contains("Musterdienste GmbH, Gartenweg 5"));
    EXPECT_TRUE(pages[0].contains("Hausverwaltung Meier"));
    EXPECT_TRUE(pages[0].contains("2024-0807"));
    EXPECT_FALSE(pages[0].contains("RgNo.")) << "page 1 has the title instead of the page header";
    double running = 0;
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(pages[p].contains("Bankverbindung: Sparkasse Musterstadt"))
            << "letter footer on every page";
        if (p > 0) {
            EXPECT_TRUE(pages[p].contains("RgNo."));
            EXPECT_TRUE(pages[p].contains(QRegularExpression(QStringLiteral("Seite\\s+%1").arg(p + 1))));
            // Read before this page's lines are added: the header must show the sum as it stood at
            // the end of the page before.
            EXPECT_EQ(AmountsAfter(pages[p], "Übertrag").value(0), running)
                << "the header repeats the carry-over";
        }
        static const QRegularExpression re(QStringLiteral("Leistung (\\d+)"));
        // The number in the printed text leads back to the line, Leistung 1 being lines[0], so the
        // sum follows the lines really on this page, wherever the break falls. The nets are whole
        // numbers, which makes the exact comparisons possible.
        for (auto it = re.globalMatch(pages[p]); it.hasNext();)
            running += lines[it.next().captured(1).toInt() - 1].net;
        const QList<double> carried = AmountsAfter(pages[p], "Übertrag");
        // On the first page the footer's amount is the first match. On the middle page the header
        // comes first and the footer second. The last page has the header's amount alone.
        if (p < 2)
            EXPECT_EQ(carried.value(p > 0 ? 1 : 0), running) << "the footer shows the net sum so far";
        else
            EXPECT_EQ(carried.size(), 1) << "no carry-over in the last footer";
    }
    EXPECT_EQ(running, 100 * 10.0 + 5050);
    const QString last = pages[2];
    EXPECT_TRUE(last.contains("zzgl. 7,0 % / 19,0 % Mwst")) << last.toStdString();
    // The rate is read from the data; the 16 in some element names must not show up on paper.
    EXPECT_FALSE(allText().contains("16 %"));
    EXPECT_TRUE(last.contains("7,0 %"));
    EXPECT_TRUE(last.contains("19,0 %"));
    EXPECT_TRUE(last.contains("Zahlbar innerhalb von 14 Tagen"));
    // The fifty even lines: 50 * 10 plus 2 + 4 + ... + 100 = 2550.
    EXPECT_TRUE(last.contains(MoneyToStr(1, 3050.0))) << "net of the 7 % lines: " << last.toStdString();
}

TEST_F(InvoiceTest, NumberMaskAndCopyMarkFollowFlagSwitchAndPrintCount)
{
    // Two invoices alike except for number and print count, 0 and 1, so the count alone separates
    // the first two cases.
    addInvoice(1, mixedLines(3), "TuloDB", 0);
    addInvoice(2, mixedLines(3), "TuloDB", 1);
    const QString withKopie = layoutShowing({"L_Kopie", "R_Rechnungsjahr"});
    struct Case {
        int id;
        bool mask;
        bool switchOn;
        bool layoutShowsKopie;
        bool kopie;
    };
    // The mark needs all three: an earlier print, the switch on and a layout that shows it. The
    // case that hides it in the layout stands last, because its layout is written as variant 10001
    // like withKopie, after the last use of that one.
    const Case cases[] = {
        {1, false, true, true, false}, // first print
        {2, false, true, true, true}, // second copy
        {2, true, true, true, true}, {2, false, false, true, false}, // switch off
        {2, false, true, false, false}, // layout hides the mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << c.mask << c.switchOn << c.layoutShowsKopie);
        copyMarkSwitch = c.switchOn;
        const QString layout = c.layoutShowsKopie ? withKopie : layoutShowing({}, {"L_Kopie"});
        PrintRechnungReport(c.id, c.mask, true, layout);
        EXPECT_TRUE(lastPreview);
        EXPECT_EQ(allText().contains("Kopie"), c.kopie);
        EXPECT_EQ(allText().contains("*****"), c.mask);
        // Looks for the start common to both invoice numbers; under the mask no part of it may
        // remain.
        EXPECT_EQ(allText().contains("2024-080"), !c.mask);
    }
}

TEST_F(InvoiceTest, LineKindsPrintTheirOwnWayAndOnlyNormalLinesCarryOver)
{
    PartoptTexts[5] = "Bedarf";
    PartoptTexts[6] = "Alternativ";
    // Kinds in use: 0 normal, 1 alternative, 2 on demand, 3 text, 4 subtotal, 5 page break. Each
    // line carries amounts chosen so that a wrongly added one changes the carry-over.
    QList<Line> lines = {{0, 100, 1, "Normale Leistung"}, {1, 50, 1, "Alternative Leistung"},
        {2, 30, 1, "Bedarfsleistung"}, {3, 0, 1, "Nur ein Text"}, {4, 100, 1, "Zwischensumme"},
        {5, 0, 1, "Seitenwechsel"}, {0, 200, 2, "Nach dem Wechsel"}};
    addInvoice(3, lines);
    PrintRechnungReport(3, false, false, layoutShowing(kCarryOver));
    // Cleared right after the print and before the first assertion that can leave the test, so
    // that the texts do not reach other tests.
    PartoptTexts[5].clear();
    PartoptTexts[6].clear();
    ASSERT_EQ(pages.size(), 2) << "the page-break line ends page 1";
    EXPECT_TRUE(pages[0].contains("Seitenwechsel"));
    EXPECT_TRUE(pages[1].contains("Nach dem Wechsel"));
    EXPECT_TRUE(pages[0].contains("Alternativ"));
    EXPECT_TRUE(pages[0].contains("Bedarf"));
    // The first line alone, 100.00; adding the kinds 1, 2 and 4 as well would give 280.00.
    EXPECT_EQ(AmountsAfter(pages[0], "Übertrag").value(0), 100.0)
        << "alternative and on-demand lines do not add";
    // Start and end are the same index, so the section is the single printed line with this text.
    const QString textLine
        = pages[0].section('\n', pages[0].split('\n').indexOf(QRegularExpression(".*Nur ein Text.*")),
            pages[0].split('\n').indexOf(QRegularExpression(".*Nur ein Text.*")));
    EXPECT_FALSE(textLine.contains("Std")) << "a text line has no unit: " << textLine.toStdString();
    // It is the fourth line and was stored with position 400 and the unit Std, so both must have
    // been left out when printing.
    EXPECT_FALSE(textLine.contains("400")) << "nor a position";
}

TEST_F(InvoiceTest, AtSignsPrintAsBlanksWithoutChangingTheStoredLine)
{
    addInvoice(4, {{0, 10, 1, "Fenster@innen"}});
    PrintRechnungReport(4, false, false, layoutShowing({}));
    EXPECT_TRUE(allText().contains(QRegularExpression("Fenster\\s+innen")));
    EXPECT_FALSE(allText().contains("@"));
    // Read back through a table opened after the print, so it shows what is stored and not what
    // the report replaced for its own output.
    Table lines("TuloDB", "RechSatz.DB");
    lines.open();
    ASSERT_TRUE(lines.locate("S_Ref", 4));
    EXPECT_EQ(lines.fieldByName("S_Text")->asString(), "Fenster@innen");
}

TEST_F(InvoiceTest, SuppressedAndHiddenAmountsLeaveTheCarryOverWhole)
{
    QFile suppress(ProgramFolder + "Suppress.txt");
    ASSERT_TRUE(suppress.open(QIODevice::WriteOnly));
    // Names variant 10001, which is the number layoutShowing writes; the file is closed before the
    // print so that its content is on disk.
    suppress.write("10001 NETTO MWST\r\n");
    suppress.close();
    QList<Line> lines;
    for (int i = 1; i <= 60; ++i)
        lines << Line{0, 10.37 + i, 1, {}}; // nets end in 37 cents, unit prices never do
    addInvoice(5, lines);

    const QStringList shown = kCarryOver + QStringList{"S_Brutto", "S_MwstBetrag"};
    PrintRechnungReport(5, false, false, layoutShowing(shown));
    ASSERT_GE(pages.size(), 2);
    const double suppressedCarry = AmountsAfter(pages[0], "Übertrag").value(0);
    EXPECT_GT(suppressedCarry, 0);
    EXPECT_FALSE(pages[0].contains(MoneyToStr(1, lines[0].net))) << "net amounts blank";
    // For the first line, 11.37 * 0.19 = 2.1603 gives 2.16 VAT and 13.53 gross.
    EXPECT_FALSE(pages[0].contains(MoneyToStr(1, RoundMoney(11.37 * 0.19)))) << "VAT amounts blank";
    EXPECT_TRUE(pages[0].contains(MoneyToStr(1, 11.37 + RoundMoney(11.37 * 0.19)))) << "gross amounts print";

    // Another variant: nothing suppressed, but the layout hides the net column.
    TQR_Rechnung design;
    const QString other = writeLayout(design, 10002, [&](Report& r) {
        show(r, shown);
        show(r, {"S_Netto"}, false);
    });
    PrintRechnungReport(5, false, false, other);
    // Net amounts are blanked here by the layout instead of the file. An equal carry-over means
    // that both prints put the same lines on page 1 and summed them in full.
    EXPECT_EQ(AmountsAfter(pages[0], "Übertrag").value(0), suppressedCarry);
}

TEST_F(InvoiceTest, ArchiveSourceAndUnknownIdAndReentry)
{
    // Stored in the archive alone, so the name in ReportDatabaseName decides whether the print
    // finds it.
    addInvoice(6, {{0, 10, 1, "Im Archiv"}}, "AblageDB");
    ReportDatabaseName = "AblageDB";
    const QString layout = layoutShowing({});
    PrintRechnungReport(6, false, true, layout);
    EXPECT_TRUE(allText().contains("Im Archiv"));

    ReportDatabaseName = "TuloDB";
    const int before = outputs;
    PrintRechnungReport(6, false, true, layout);
    EXPECT_EQ(outputs, before) << "not in the working database: nothing printed, no message";

    ReportDatabaseName = "AblageDB";
    // Starts at -1, so the check below also fails if the handler was never called.
    int inner = -1;
    onOutput = [&](Report&) {
        // Counted inside the handler, so the difference covers the nested call and not the outer
        // print.
        const int now = outputs;
        PrintRechnungReport(6, false, true, layout);
        inner = outputs - now;
    };
    PrintRechnungReport(6, false, true, layout);
    EXPECT_EQ(inner, 0) << "a second entry while one runs does nothing";
}

namespace
{

// A page's lines with their runs of blanks cut to one.
QStringList TextLines(const QString& page)
{
    // Column gaps differ with the layout; with blanks reduced and empty lines dropped, a printed
    // row can be compared as one plain string.
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    return lines;
}

} // namespace

// The form as designed prints each VAT rate in use on a line of its own with the net amount it
// is charged on and its tax, the VAT of all lines only where there are several rates.
TEST_F(InvoiceTest, OneLinePerRateInUse)
{
    const QString layout = layoutShowing({});
    struct Case {
        const char* name;
        QList<Line> lines;
        QStringList totalLines; // from the one after the net sum
    };
    // First case: 500.00 at 19 % is 95.00, 167.43 at 7 % is 11.72, together 106.72; with the net
    // of 667.43 the gross is 774.15.
    const Case cases[] = {
        {"19 % and 7 %", {{0, 500, 1, {}}, {0, 167.43, 2, {}}},
            {"zzgl. 19,0 % Mwst auf 500,00 € 95,00 €", "zzgl. 7,0 % Mwst auf 167,43 € 11,72 €",
                "zzgl. 7,0 % / 19,0 % Mwst 106,72 €", "Bruttosumme: 774,15 €"}},
        {"7 % only", {{0, 100, 2, {}}}, {"zzgl. 7,0 % Mwst auf 100,00 € 7,00 €", "Bruttosumme: 107,00 €"}},
        {"19 % only", {{0, 200, 1, {}}, {0, 100, 1, {}}},
            {"zzgl. 19,0 % Mwst auf 300,00 € 57,00 €", "Bruttosumme: 357,00 €"}},
    };
    int id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addInvoice(++id, c.lines);
        PrintRechnungReport(id, false, false, layout);
        const QStringList lines = TextLines(allText());
        const qsizetype net = lines.indexOf(QRegularExpression(QStringLiteral("^Nettosumme: .*")));
        ASSERT_GE(net, 0) << allText().toStdString();
        // The rows must follow the net sum directly and in this order, so a summary line printed
        // for a single rate would shift them and fail.
        EXPECT_EQ(lines.mid(net + 1, c.totalLines.size()), c.totalLines) << allText().toStdString();
    }
}

// "Zeitraum:" prints only with a period after it; a sender line longer than its place prints
// whole in a smaller size.
TEST_F(InvoiceTest, PeriodLabelOnlyWithAPeriodAndTheSenderLineWhole)
{
    setCompanyTexts(
        {{"F_AbsenderZeileRg", "Gebäudereinigung Mustermann GmbH · Königstraße 1 · 70173 Stuttgart"}});
    // Both invoices have the same lines; only the second gets a period, posted before the print
    // reads it.
    addInvoice(31, mixedLines(2));
    addInvoice(32, mixedLines(2));
    Table head("TuloDB", "Rechkopf.DB");
    head.open();
    ASSERT_TRUE(head.locate("R_ID", 32));
    head.edit();
    head.fieldByName("R_ZeitraumTxt")->setAsString("März 2024");
    head.post();
    const QString layout = layoutShowing({});
    // Stays false if no item starts with the sender text, so a missing line fails as well.
    bool senderFits = false;
    onOutput = [&](Report& report) {
        // Lays out the pages, whose items are measured next: the text width in the item's own font
        // against the width of its place.
        report.prepare(true);
        for (const ReportDrawItem& item : report.pages().front().items)
            if (item.text.startsWith(QStringLiteral("Gebäudereinigung")))
                senderFits = ReportMetrics::textWidth(item.text, item.font) <= item.rect.width();
    };
    PrintRechnungReport(31, false, false, layout);
    // Removed before the second print, so that the result belongs to invoice 31 alone.
    onOutput = nullptr;
    EXPECT_FALSE(allText().contains("Zeitraum")) << allText().toStdString();
    EXPECT_TRUE(senderFits);
    PrintRechnungReport(32, false, false, layout);
    EXPECT_TRUE(allText().simplified().contains("Zeitraum: März 2024")) << allText().toStdString();
}

// Line texts from different editors print in one font and size; bold stays bold.
TEST_F(InvoiceTest, LineTextsPrintInOneFontAndSize)
{
    // The RTF size counts half points, so 20 means 10 pt and 32 means 16 pt. The first arg fills
    // the size, the second the text.
    const QString rtf
        = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Sans Serif;}}\\plain\\f0\\fs%1 %2\\par}");
    addInvoice(41,
        {{0, 10, 1, rtf.arg(20).arg("Zehn Punkt")}, {0, 20, 1, rtf.arg(32).arg("\\b Sechzehn fett")},
            {0, 30, 2, QStringLiteral("Ohne Format")}});
    QList<QTextCharFormat> formats;
    onOutput = [&](Report& report) {
        report.prepare(true);
        for (const ReportDrawItem& item : report.pages().front().items) {
            if (item.kind != ReportDrawItem::Kind::RichText || !item.document)
                continue;
            // Formatting sits on the fragments of each text block. The pattern picks one word from
            // each of the three lines, which is why three formats are expected.
            for (QTextBlock b = item.document->begin(); b.isValid(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    if (it.fragment().text().contains(QRegularExpression("Punkt|fett|Format")))
                        formats << it.fragment().charFormat();
        }
    };
    PrintRechnungReport(41, false, false, layoutShowing({}));
    onOutput = nullptr;
    ASSERT_EQ(formats.size(), 3);
    for (const QTextCharFormat& f : formats) {
        EXPECT_EQ(f.font().pointSizeF(), formats.first().font().pointSizeF());
        EXPECT_EQ(f.font().family(), formats.first().font().family());
    }
    // The RTF names Sans Serif and the third line no font at all, yet the printed family is the
    // same for all.
    EXPECT_EQ(formats.first().font().family(), QStringLiteral("Arial"));
    EXPECT_TRUE(formats[1].font().bold()) << "bold stays bold";
}
