/*
 * Prints documents from rows the tests write themselves and checks the text that lands on the
 * pages. A test stores header and lines with addDocument, has a form's design written as a layout
 * file, and calls the form's run function with the document's id and that file. What came out is
 * then read from outputs, pages and lastPreview, while an onOutput callback gets the live report
 * during the run for what page text cannot show, such as fonts. The later tests loop over tables
 * of forms, so one set of expectations holds for several of them.
 */
#include "printforms/frame/DocumentForms.h"

#include "ReportFormFixture.h"
#include "core/base/Money.h"
#include "platform/db/values/Field.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/registry/DefaultPrintForms.h"
#include "printforms/registry/PrintFormShellHooks.h"
#include "printforms/registry/ReportFormClasses.h"
#include "printforms/sales/DocumentListReports.h"
#include "printforms/sales/QRAngebot.h"
#include "printforms/sales/QRAngebot2.h"
#include "printforms/sales/QRAuftrag.h"
#include "printforms/sales/QREinrech01.h"
#include "printforms/sales/QRGutschrift.h"
#include "printforms/sales/QRLieferschein.h"
#include "printforms/sales/QRRechnung.h"

#include <QDir>
#include <QFile>

// Credit note, quotation with its cover letter, order, delivery note and incoming invoice as
// printed from documents written straight into their tables: names, line texts, totals and the
// sums per VAT group, and what each form does differently from the invoice.

namespace
{

// One document line as addDocument takes it, usually written as a braced list in member order: {0,
// 100, 1, "x"} leaves the quantity at 2. The net amount is that of the whole line, so the stored
// unit price is net divided by quantity, here 50.
struct DocLine {
    int kind = 0; // S_PosArt
    double net = 0;
    int vatKey = 1;
    QString text;
    double quantity = 2;
};

// Percent rate of a VAT key, in step with the two rows SetUp writes into MwstSatz.DB. Any key
// other than 2 counts as 19 %, so a new key needs a change here and a row there.
double RateOfKey(int key)
{
    return key == 2 ? 7.0 : 19.0;
}

// The sums per VAT group are shown in the documents' layouts of these tests.
const QStringList kVatGroupElements = {
    "L_Mwst8_2", "R_Netto2", "L_Mwst8Summe", "R_Mwst2", "L_Mwst16_2", "R_Netto1", "L_Mwst16Summe", "R_Mwst1"};

// The text of the page line that holds the words.
QString LineWith(const QString& page, const QString& words)
{
    // The first matching line from the top wins, so the words should be unique on the page.
    // Without a match the result is empty and a check that it contains an amount fails.
    for (const QString& line : page.split('\n'))
        if (line.contains(words))
            return line;
    return {};
}

} // namespace

// Adds to the report fixture the company texts, the two VAT rates and helpers that store whole
// documents. Headers and lines go straight into the tables, so the amounts a form prints can be
// worked out by hand from the DocLine lists.
class DocumentFormsTest : public ReportFormTest
{
protected:
    void SetUp() override
    {
        ReportFormTest::SetUp();
        // These texts are looked for on the pages: the letterhead on cover letter and delivery
        // note, the bank line on the credit note.
        setCompanyTexts({{"F_REBriefkopf", "Musterdienste GmbH, Gartenweg 5, 12345 Musterstadt"},
            {"F_REBrieffussRg", "Bankverbindung: Sparkasse Musterstadt"},
            {"F_AbsenderZeileRg", "Musterdienste GmbH - Gartenweg 5 - 12345 Musterstadt"}});
        Table rates("TuloDB", "MwstSatz.DB");
        rates.open();
        // Emptied first, so the two rates written next are the only ones and their keys cannot
        // clash with rows already there.
        rates.emptyTable();
        // Both rates hold from 2007, well before the dates in March 2024 that addDocument gives
        // its documents. Mwst_Nr is the key that RateOfKey translates.
        writeRows("TuloDB", "MwstSatz.DB",
            {{{"Mwst_ID", 1}, {"Mwst_Nr", 1}, {"Mwst_Satz", 19.0}, {"Mwst_GueltigVon", QDate(2007, 1, 1)}},
                {{"Mwst_ID", 2}, {"Mwst_Nr", 2}, {"Mwst_Satz", 7.0},
                    {"Mwst_GueltigVon", QDate(2007, 1, 1)}}});
    }

    void TearDown() override
    {
        // These texts live outside the fixture, so one set by a test would still be there for the
        // next test in the same process.
        PartoptTexts[5].clear();
        PartoptTexts[6].clear();
        ReportFormTest::TearDown();
    }

    // Writes the values the table has; the document tables differ in their fields.
    static void writeKnown(const QString& database, const QString& table, const QList<QVariantMap>& rows)
    {
        Table t(database, table);
        t.open();
        for (const QVariantMap& values : rows) {
            t.append();
            // A value whose field the table lacks is skipped without a sign, which lets
            // addDocument offer one set of values to every document table. A misspelt field name
            // is skipped just as quietly and shows only as missing text on the page.
            for (auto it = values.begin(); it != values.end(); ++it)
                if (Field* f = t.findField(it.key()))
                    f->setValue(it.value());
            t.post();
        }
    }

    // A document with its lines and totals per VAT key; returns the net sums of keys 1 and 2.
    void addDocument(const QString& headerTable, const QString& linesTable, int id,
        const QList<DocLine>& lines, const QVariantMap& header = {}, const QString& database = "TuloDB")
    {
        // Both arrays are indexed by the VAT key itself, so key 1 is net[1]. A line of kind 0 must
        // have a key from 0 to 2 to stay inside them, and slot 0 never reaches the header, which
        // adds up slots 1 and 2 only.
        double net[3] = {};
        double vat[3] = {};
        QList<QVariantMap> rows;
        int pos = 0;
        for (const DocLine& l : lines) {
            ++pos;
            // VAT is rounded for each line and summed afterwards, not worked out from the group's
            // net. For vatGroupLines() that is 19 + 9.5 = 28.5 at key 1 and 14 at key 2.
            const double v = RoundMoney(l.net * RateOfKey(l.vatKey) / 100);
            // Only lines of kind 0 count towards the totals. An alternative of 80 or a subtotal of
            // 350 added to vatGroupLines() therefore leaves the net sum at 350, which
            // expectVatGroups relies on.
            if (l.kind == 0) {
                net[l.vatKey] += l.net;
                vat[l.vatKey] += v;
            }
            rows << QVariantMap{{"S_ID", id * 1000 + pos}, {"S_Ref", id}, {"S_PosNr", pos * 100},
                {"S_Menge", l.quantity}, {"S_MengBez", "Std"},
                {"S_EPreis", l.quantity != 0 ? l.net / l.quantity : 0.0}, {"S_Netto", l.net},
                {"S_MwstKz", l.vatKey}, {"S_Mwst", RateOfKey(l.vatKey)}, {"S_MwstBetrag", v},
                {"S_Brutto", l.net + v}, {"S_PosArt", l.kind},
                {"S_Text", l.text.isEmpty() ? QStringLiteral("Leistung %1").arg(pos) : l.text}};
        }
        writeKnown(database, linesTable, rows);
        // The number ends in the id padded to two digits: id 3 becomes 2024-7703 and id 13 becomes
        // 2024-7713. The tests recognise a printed document by it. The totals are the sums
        // gathered above, so vatGroupLines() gives R_Netto 350, R_Mwst 42.5 and R_Brutto 392.5.
        QVariantMap h{{"R_ID", id}, {"R_Nr", QStringLiteral("2024-77%1").arg(id, 2, 10, QLatin1Char('0'))},
            {"R_Jahr", 2024}, {"R_KundenNr", 4711}, {"R_KMatch", "LIEFERANT"}, {"R_ObjektNr", 12},
            {"R_OMatch", "MEIER"}, {"R_OName1", "Hausverwaltung Meier"}, {"R_OStrasse", "Lindenallee 3"},
            {"R_OPlz", "54321"}, {"R_OOrt", "Beispielstadt"}, {"R_DatumDruck", QDate(2024, 3, 15)},
            {"R_DatumErstell", QDate(2024, 3, 14)}, {"R_Netto", net[1] + net[2]}, {"R_Mwst", vat[1] + vat[2]},
            {"R_Brutto", net[1] + net[2] + vat[1] + vat[2]}, {"R_Netto1", net[1]}, {"R_Netto2", net[2]},
            {"R_Mwst1", vat[1]}, {"R_Mwst2", vat[2]}, {"R_ZahlBed", "Zahlbar innerhalb von 14 Tagen."}};
        // The caller's values come last, so they replace a default such as R_ObjektNr or R_Nr as
        // well as add fields of their own.
        for (auto it = header.begin(); it != header.end(); ++it)
            h[it.key()] = it.value();
        writeKnown(database, headerTable, {h});
    }

    // Two lines at 19 % and one at 7 %: nets 100 + 50 at key 1, 200 at key 2.
    static QList<DocLine> vatGroupLines()
    {
        return {
            {0, 100, 1, "Treppenhausreinigung"}, {0, 50, 1, "Fensterreinigung"}, {0, 200, 2, "Winterdienst"}};
    }

    // The totals and the sums per VAT group of vatGroupLines() on the last page.
    void expectVatGroups(const QString& rateCaption7, const QString& rateCaption19)
    {
        // Only the last page is searched, for the lines as well as the totals, so the document has
        // to be short enough to have both there. The rate captions are parameters because the
        // forms write them differently, "7,0 %" on some and "7,0%" on others.
        const QString last = pages.last();
        EXPECT_TRUE(last.contains("Treppenhausreinigung"));
        EXPECT_TRUE(last.contains("Winterdienst"));
        // value(0) gives 0 when no amount follows the caption, so a missing total fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(AmountsAfterCaption(last, "Nettosumme:").value(0), 350.0) << last.toStdString();
        EXPECT_EQ(AmountsAfterCaption(last, "Bruttosumme:").value(0), 350 + 28.5 + 14) << last.toStdString();
        EXPECT_TRUE(last.contains(rateCaption7)) << last.toStdString();
        EXPECT_TRUE(last.contains(rateCaption19)) << last.toStdString();
        // No single line of vatGroupLines() has a net of 150, so finding it shows that the 100 and
        // the 50 were added up as a group.
        EXPECT_TRUE(last.contains(MoneyToStr(1, 150.0))) << "net of the 19 % group";
        EXPECT_TRUE(last.contains(MoneyToStr(1, 28.5))) << "VAT of the 19 % group";
        EXPECT_TRUE(last.contains(MoneyToStr(1, 14.0))) << "VAT of the 7 % group";
        EXPECT_TRUE(last.contains("zzgl. gesetzl. Mwst"));
    }

    // Builds the form's own design, switches the named elements on or off and writes the result as
    // the layout of the given variant. The returned name is what the run functions take. Form
    // cannot be deduced from the arguments and has to be named in the call.
    template <class Form>
    QString layout(int variant, const QStringList& showing, const QStringList& hiding = {})
    {
        Form design;
        return writeLayout(design, variant, [&](Report& r) {
            show(r, showing);
            show(r, hiding, false);
        });
    }

    // Every form that prints one document from its header and line tables, with its design, the
    // variant its layout is written as, and its run (preview or print).
    struct DocumentFormCase {
        const char* name;
        const char* header;
        const char* lines;
        int variant;
        // A factory rather than a report, so each call hands the test a new design it may change
        // freely.
        std::function<std::unique_ptr<Report>()> design;
        std::function<void(int id, const QString& layout, bool preview)> run;
        const char* nameField; // the header's first address line; null when printed from elsewhere
    };
    // The lambdas bring run functions with different parameters to one signature. Invoice and
    // credit note take one more flag than the others, passed as false here. The incoming invoice
    // has no name field because its supplier's name is looked up in Liefrnt.db by number, so a
    // name in the document's header would not be printed.
    static QList<DocumentFormCase> documentForms()
    {
        return {
            {"Rechnung", "Rechkopf.DB", "Rechsatz.db", 10001, [] { return std::make_unique<TQR_Rechnung>(); },
                [](int id, const QString& f, bool p) { PrintRechnungReport(id, false, p, f); }, "R_OName1"},
            {"Gutschrift", "GSkopf.DB", "GSSatz.DB", 14001,
                [] { return std::make_unique<TQR_Gutschrift1>(); },
                [](int id, const QString& f, bool p) { RunGutschriftReport(id, false, p, f); }, "R_OName1"},
            {"Angebot", "Angkopf.DB", "AngSatz.DB", 12001, [] { return std::make_unique<TQRAngebot>(); },
                [](int id, const QString& f, bool p) { RunAngebotReport(id, p, f); }, "R_OName1"},
            {"Anschreiben", "Angkopf.DB", "AngSatz.DB", 11001, [] { return std::make_unique<TQRAngebot2>(); },
                [](int id, const QString& f, bool p) { RunAngebot2Report(id, p, f); }, "R_OName1"},
            {"Auftrag", "Auftkopf.DB", "Auftsatz.DB", 13001, [] { return std::make_unique<TQR_Auftrag>(); },
                [](int id, const QString& f, bool p) { RunAuftragReport(id, p, f); }, "R_OName1"},
            {"Lieferschein", "LSkopf.DB", "LSsatz.DB", 40001, [] { return std::make_unique<TQR_LSchein>(); },
                [](int id, const QString& f, bool p) { RunLieferscheinReport(id, p, f); }, "R_OName1"},
            {"Eingangsrechnung", "ERkopf.DB", "ERsatz.db", 57001, [] { return std::make_unique<TQR_ER01>(); },
                [](int id, const QString& f, bool p) { RunEinrech01Report(id, p, f); }, nullptr},
            {"Bestellung", "Bestkopf.DB", "BestSatz.DB", 76001, [] { return CreateTQR_Bestell01(); },
                [](int id, const QString& f, bool p) { RunBestellReport(id, p, f); }, "R_Lname1"},
        };
    }

    // Writes Suppress.txt anew; each line names a layout variant and the amounts to hide on it.
    // Opening with WriteOnly drops the former content, and the file is closed as the function
    // returns, so a form run afterwards reads it complete.
    static void writeSuppress(const QByteArray& lines)
    {
        QFile suppress(ProgramFolder + "Suppress.txt");
        ASSERT_TRUE(suppress.open(QIODevice::WriteOnly));
        suppress.write(lines);
    }
};

// Runs the credit note twice: printed with its amounts and VAT groups shown, then as a preview
// with a plain layout for the font of its subtotal.
TEST_F(DocumentFormsTest, CreditNotePrintsItsNumberAndVatGroupsAndIgnoresSuppressAndBoldsNoSubtotal)
{
    writeSuppress("14001 NETTO BRUTTO MWST\r\n");
    QList<DocLine> lines = vatGroupLines();
    // A line of kind 4 is a subtotal. Its 350 repeats the three lines above and is left out of the
    // header's totals.
    lines << DocLine{4, 350, 1, "Zwischensumme bis hier"};
    addDocument("GSkopf.DB", "GSSatz.DB", 3, lines);
    // The second argument is the flag that must not mask the number, the third asks for printing
    // instead of a preview. The gross column S_Brutto is switched on for the check for 119.
    RunGutschriftReport(
        3, true, false, layout<TQR_Gutschrift1>(14001, kVatGroupElements + QStringList{"S_Brutto"}));
    ASSERT_EQ(outputs, 1);
    EXPECT_FALSE(lastPreview);
    const QString text = allText();
    EXPECT_TRUE(text.contains("Gutschrift"));
    EXPECT_TRUE(text.contains("GsNr:"));
    EXPECT_TRUE(text.contains("2024-7703")) << "the flag argument never masks the number";
    EXPECT_FALSE(text.contains("*****"));
    EXPECT_TRUE(text.contains("Hausverwaltung Meier"));
    EXPECT_TRUE(text.contains("Bankverbindung: Sparkasse Musterstadt"));
    expectVatGroups("7,0 %", "19,0 %");
    EXPECT_TRUE(LineWith(text, "Treppenhausreinigung").contains(MoneyToStr(1, 100.0)))
        << "Suppress.txt does not hide amounts on credit notes";
    // 119 is the gross of the first line, 100 plus 19 % VAT.
    EXPECT_TRUE(text.contains(MoneyToStr(1, 119.0)));

    // Starts as true so that the test also fails if the callback is never called.
    bool subtotalBold = true;
    // The element still has the style of the last line printed, which is why the subtotal had to
    // be added at the end of the document.
    onOutput = [&](Report& r) { subtotalBold = r.element("S_Netto")->font.bold(); };
    RunGutschriftReport(3, false, true, layout<TQR_Gutschrift1>(14002, {}));
    EXPECT_TRUE(LineWith(allText(), "Zwischensumme bis hier").contains(MoneyToStr(1, 350.0)));
    EXPECT_FALSE(subtotalBold) << "the last line is the subtotal, and it prints plain";
}

TEST_F(DocumentFormsTest, QuotationPrintsKindsAndSuppressedNetAndLeavesThePositionKindTableAsItWas)
{
    // The text expected on lines of kind 1, the alternative positions.
    PartoptTexts[6] = "Alternativ-Pos.";
    QList<DocLine> lines = vatGroupLines();
    lines << DocLine{1, 80, 1, "Grundreinigung als Alternative"};
    addDocument("Angkopf.DB", "AngSatz.DB", 5, lines);
    Table& posArt = *DataModule1->TabPosArt;
    for (const bool wasOpen : {false, true}) {
        SCOPED_TRACE(wasOpen);
        posArt.setActive(wasOpen);
        RunAngebotReport(5, true, layout<TQRAngebot>(12001, kVatGroupElements));
        EXPECT_EQ(posArt.isActive(), wasOpen);
        // outputs counts up over the whole test, so the second pass of the loop finds 2.
        ASSERT_EQ(outputs, wasOpen ? 2 : 1);
        EXPECT_TRUE(lastPreview);
        const QString text = allText();
        EXPECT_TRUE(text.contains("Angebot"));
        EXPECT_TRUE(text.contains("Angebots-Nr:"));
        EXPECT_TRUE(text.contains("2024-7705"));
        EXPECT_TRUE(LineWith(text, "Treppenhausreinigung").contains("Normal")) << "the kind column is shown";
        EXPECT_TRUE(LineWith(text, "Grundreinigung als Alternative").contains("Alternativ-Pos."));
        expectVatGroups("7,0 %", "19,0 %");
    }

    // Written only now and for variant 12003, so the runs above with 12001 show their line
    // amounts. The net amounts disappear from the lines, while the total of 350 is still printed.
    writeSuppress("12003 NETTO\r\n");
    RunAngebotReport(5, true, layout<TQRAngebot>(12003, {}));
    EXPECT_FALSE(LineWith(allText(), "Treppenhausreinigung").contains(MoneyToStr(1, 100.0)))
        << "Suppress.txt hides the net amounts of the quotation's variant";
    EXPECT_EQ(AmountsAfterCaption(allText(), "Nettosumme:").value(0), 350.0);
}

// Covers a letter with a body, one without, and the same id read from the archive database, where
// a missing quotation must produce no output.
TEST_F(DocumentFormsTest, CoverLetterPrintsTheBodyOfTheQuotationOrJustTheLetterhead)
{
    addDocument(
        "Angkopf.DB", "AngSatz.DB", 6, vatGroupLines(), {{"R_Anschreiben", "Sehr geehrte Damen und Herren"}});
    addDocument("Angkopf.DB", "AngSatz.DB", 7, vatGroupLines());
    // The archive's quotation has the same id 6 but another body, so the text on the page tells
    // which database was read.
    writeKnown(
        "AblageDB", "Angkopf.DB", {{{"R_ID", 6}, {"R_Nr", "A-ARCHIV"}, {"R_Anschreiben", "Aus dem Archiv"}}});
    TQRAngebot2 design;
    const QString file = writeLayout(design, 11001);
    RunAngebot2Report(6, false, file);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Sehr geehrte Damen und Herren"));
    EXPECT_TRUE(pages[0].contains("Musterdienste GmbH, Gartenweg 5"));
    EXPECT_TRUE(pages[0].contains("Hausverwaltung Meier"));
    EXPECT_TRUE(pages[0].contains("2024-7706"));
    EXPECT_FALSE(pages[0].contains("Treppenhausreinigung")) << "the letter has no lines";

    RunAngebot2Report(7, false, file);
    EXPECT_EQ(outputs, 2);
    EXPECT_TRUE(allText().contains("2024-7707"));
    EXPECT_TRUE(allText().contains("Musterdienste GmbH, Gartenweg 5"));

    // From here on the form reads its quotation from the archive, without any change to the call.
    ReportDatabaseName = "AblageDB";
    RunAngebot2Report(6, false, file);
    EXPECT_TRUE(allText().contains("Aus dem Archiv"));
    EXPECT_FALSE(allText().contains("Sehr geehrte"));
    RunAngebot2Report(7, false, file);
    // Two outputs came from the first database and one from the archive; the run for id 7 adds
    // none.
    EXPECT_EQ(outputs, 3) << "a quotation the archive lacks prints nothing";
}

// Order 8 finds its object and prints the phone number; order 9 refers to an object that does not
// exist and must still print.
TEST_F(DocumentFormsTest, OrderPrintsObjectContactRatesWithoutBlankAndPartoptInBothAmountColumns)
{
    PartoptTexts[6] = "Alternativ-Pos.";
    // Number 12 is the R_ObjektNr that addDocument gives each document by default, which is how
    // order 8 finds this object.
    writeKnown("TuloDB", "Objekte.DB", {{{"O_ID", 1}, {"O_Nr", 12}, {"O_Telefon", "0123-45678"}}});
    QList<DocLine> lines = vatGroupLines();
    lines << DocLine{1, 80, 1, "Grundreinigung als Alternative"};
    addDocument("Auftkopf.DB", "Auftsatz.DB", 8, lines);
    addDocument("Auftkopf.DB", "Auftsatz.DB", 9, vatGroupLines(), {{"R_ObjektNr", 99}});
    const QString file
        = layout<TQR_Auftrag>(13001, kVatGroupElements + QStringList{"Obj_Telefon", "S_Brutto"});
    RunAuftragReport(8, false, file);
    const QString text = allText();
    EXPECT_TRUE(text.contains("Auftrags-Nr."));
    EXPECT_TRUE(text.contains("Auftragsdatum:"));
    // This is R_DatumDruck; R_DatumErstell is the day before, so a form that printed the wrong one
    // of the two would fail here.
    EXPECT_TRUE(text.contains("15.03.2024"));
    EXPECT_TRUE(text.contains("0123-45678"));
    expectVatGroups("7,0%", "19,0%");
    // The order writes its rates without a blank before the percent sign, so the form "7,0 %" used
    // elsewhere must not turn up.
    EXPECT_FALSE(text.contains("7,0 %"));
    EXPECT_TRUE(LineWith(text, "Grundreinigung als Alternative").contains("Alternativ-Pos."));
    // The text stands in place of the amount in both columns, which needs S_Brutto switched on in
    // the layout above.
    EXPECT_EQ(text.count("Alternativ-Pos."), 2) << "net and gross column of the alternative line";

    RunAuftragReport(9, false, file);
    EXPECT_EQ(outputs, 2);
    EXPECT_TRUE(allText().contains("2024-7709"));
    EXPECT_FALSE(allText().contains("0123-45678")) << "no object with the order's number";
}

// Prints a note with a text line that has a quantity but no amount, then a header alone, without
// lines or stored totals.
TEST_F(DocumentFormsTest, DeliveryNotePrintsQuantitiesOfTextLinesAndNoPaymentTerms)
{
    QList<DocLine> lines = vatGroupLines();
    // Kind 3 with a net of 0 and a quantity of 7: the unit price is stored as 0 and only the
    // quantity, "7,00", is left to look for.
    lines << DocLine{3, 0, 1, "Material nach Aufwand", 7};
    addDocument("LSkopf.DB", "LSsatz.DB", 10, lines);
    writeKnown(
        "TuloDB", "LSkopf.DB", {{{"R_ID", 11}, {"R_Nr", "LS-LEER"}, {"R_OName1", "Hausverwaltung Meier"}}});
    const QString file = layout<TQR_LSchein>(40001, kVatGroupElements);
    RunLieferscheinReport(10, false, file);
    const QString text = allText();
    EXPECT_TRUE(text.contains("Lieferschein-Nr."));
    EXPECT_TRUE(text.contains("2024-7710"));
    expectVatGroups("7,0 %", "19,0 %");
    EXPECT_TRUE(LineWith(text, "Material nach Aufwand").contains("7,00"))
        << "quantities print for every kind";
    // addDocument stores "Zahlbar innerhalb von 14 Tagen." in the header, so the words are missing
    // because the form leaves them out, not because there was nothing to print.
    EXPECT_FALSE(text.contains("Zahlbar")) << "no payment terms on a delivery note";

    RunLieferscheinReport(11, false, file);
    EXPECT_EQ(outputs, 2);
    EXPECT_TRUE(allText().contains("LS-LEER"));
    EXPECT_TRUE(allText().contains("Musterdienste GmbH, Gartenweg 5"));
    EXPECT_TRUE(allText().contains("Nettosumme:"));
}

// A delivery note without lines prints one empty line and its totals as zero amounts, the totals
// stored as zero by the editor or not stored at all.
TEST_F(DocumentFormsTest, DeliveryNoteWithoutLinesPrintsAnEmptyLineAndTotalsOfZero)
{
    const QString file = layout<TQR_LSchein>(40001, {});
    // Note 12 has no totals stored at all, while note 13 gets them as zeros because addDocument
    // sums up an empty list. Both must look the same on paper.
    writeKnown("TuloDB", "LSkopf.DB", {{{"R_ID", 12}, {"R_Nr", "LS-NULL"}}});
    addDocument("LSkopf.DB", "LSsatz.DB", 13, {}, {{"R_Nr", "LS-ZERO"}});
    int linesPrinted = 0;
    onOutput = [&](Report& r) {
        ReportBand* lines = r.band("QRSubDetail1");
        // Assigning afterPrint replaces the handler the form may have set, so the old one is kept
        // in the capture and called after counting. Bands that were not printed are passed on but
        // not counted.
        lines->afterPrint = [&linesPrinted, after = lines->afterPrint](ReportBand& band, bool printed) {
            linesPrinted += printed ? 1 : 0;
            if (after)
                after(band, printed);
        };
        // Prepares the report once with the counting handler in place, so the count belongs to
        // this pass.
        r.prepare(true);
    };
    for (const int id : {12, 13}) {
        SCOPED_TRACE(id);
        linesPrinted = 0;
        RunLieferscheinReport(id, false, file);
        const QString text = allText();
        EXPECT_TRUE(text.contains(id == 12 ? "LS-NULL" : "LS-ZERO"));
        // Comparing with a list of one zero asks for exactly one amount after each caption.
        // Reading value(0) would not do here, as it also gives 0 when no amount was printed.
        for (const char* caption : {"Nettosumme:", "zzgl. gesetzl. Mwst", "Bruttosumme:"})
            EXPECT_EQ(AmountsAfterCaption(text, caption), QList<double>{0.0})
                << caption << text.toStdString();
        EXPECT_EQ(linesPrinted, 1) << "one empty line";
    }
    // The callback refers to a local variable of this test and must not outlive it.
    onOutput = nullptr;
}

// The incoming invoice prints names from lookup tables where the document only stores numbers and
// ids, and it has a second source, the open items. The supplier's number 4711 is the R_KundenNr
// set by addDocument.
TEST_F(DocumentFormsTest, IncomingInvoicePrintsSupplierObjectCostTypeAndTermsFromTheDateOfReceipt)
{
    writeKnown(
        "TuloDB", "Liefrnt.db", {{{"K_ID", 1}, {"K_Nr", 4711}, {"K_Name1", "Reinigungsbedarf Schulz"}}});
    writeKnown("TuloDB", "Kostart.DB", {{{"A_ID", 1}, {"A_Nr", 400}, {"A_Text", "Material"}}});
    writeKnown("TuloDB", "Objekte.DB", {{{"O_ID", 31}, {"O_Nr", 12}, {"O_Match", "MEIER"}}});
    // The rows above were written through other Table objects, so the data module's own lookup
    // tables are refreshed before the form uses them.
    DataModule1->TabLieferant->refresh();
    DataModule1->TabKostart->refresh();
    DataModule1->TabLUObjekt->refresh();
    TDateTime baseDate = 0;
    // The hook returns the payment terms unchanged and only records the date they are counted
    // from. It is reset after the run because it refers to local variables of this test.
    PrintFormShell().ExpandZahlBedText
        = [&](const QString& text, int, int, TDateTime base, double, double, double) {
              baseDate = base;
              return text;
          };
    // The date of receipt is five days after the R_DatumDruck of March 15 that addDocument stores,
    // so the recorded base date shows which of the two was used.
    const QVariantMap header{{"E_LiefRgNr", "RE-98765"}, {"R_DatumEingang", QDate(2024, 3, 20)}};
    addDocument("ERkopf.DB", "ERsatz.db", 12, vatGroupLines(), header);
    {
        // DocLine has no member for object or cost type, so they are added to the stored lines
        // afterwards. S_ObjID takes the object's id 31, whereas the page is expected to show its
        // number 12.
        Table lines("TuloDB", "ERsatz.db");
        lines.open();
        for (lines.first(); !lines.eof(); lines.next()) {
            lines.edit();
            lines.fieldByName("S_ObjID")->setValue(31);
            lines.fieldByName("S_KostArt")->setValue(400);
            lines.post();
        }
    }
    // The same id exists in the open items' tables with a different line, so the printed text
    // shows which pair of tables was read.
    addDocument("OERkopf.DB", "OERsatz.db", 12, {{0, 10, 1, "Offene Verbindlichkeit"}}, header);
    const QString file = layout<TQR_ER01>(57001, kVatGroupElements);
    RunEinrech01Report(12, false, file);
    PrintFormShell().ExpandZahlBedText.reset();
    const QString text = allText();
    EXPECT_TRUE(text.contains("Reinigungsbedarf Schulz")) << text.toStdString();
    EXPECT_TRUE(text.contains("RE-98765"));
    EXPECT_TRUE(text.contains("Lieferanten-Nr."));
    const QString line = LineWith(text, "Treppenhausreinigung");
    EXPECT_TRUE(line.contains("12")) << "object number: " << line.toStdString();
    EXPECT_TRUE(line.contains("Material"));
    expectVatGroups("Mwst 7,0%", "Mwst 19,0%");
    EXPECT_TRUE(text.contains("Summe Mwst 19,0%"));
    EXPECT_EQ(DateFromDateValue(baseDate), QDate(2024, 3, 20)) << "due dates count from the date of receipt";

    // Selects the open items as source; the id and the layout stay the same, so only the tables
    // read can change the page.
    ReportSourceKind = ReportSourceOpenItems;
    RunEinrech01Report(12, false, file);
    EXPECT_TRUE(allText().contains("Offene Verbindlichkeit"));
    EXPECT_FALSE(allText().contains("Treppenhausreinigung"));
}

// Checks that registration makes the forms reachable through their entries, and that a layout file
// written by CreateDefaultPrintForms can be printed with directly.
TEST_F(DocumentFormsTest, RegisteredFormsGetTheirEntriesAndDefaultVariants)
{
    RegisterReportFormClasses();
    const QString folder = home.file("QRFD0000");
    ASSERT_TRUE(CreateDefaultPrintForms(folder));
    for (const char* name : {"ORM14001.QFD", "ORM12001.QFD", "ORM11001.QFD", "ORM13001.QFD", "ORM40001.QFD",
             "ORM57001.QFD", "ORM10001.QFD"})
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QString::fromLatin1(name)))) << name;

    addDocument("GSkopf.DB", "GSSatz.DB", 13, vatGroupLines());
    // Goes through the registered entry instead of RunGutschriftReport, with the default file as
    // it was written.
    PrintGutschriftReport(13, false, true, QDir(folder).filePath("ORM14001.QFD"));
    EXPECT_EQ(outputs, 1);
    EXPECT_TRUE(allText().contains("2024-7713"));
    for (const bool set : {ReportEntries().PrintAngebotReport.isSet(),
             ReportEntries().PrintAngebot2Report.isSet(), ReportEntries().PrintAuftragReport.isSet(),
             ReportEntries().PrintLieferscheinReport.isSet(), ReportEntries().PrintEinrech01Report.isSet()})
        EXPECT_TRUE(set);
}

// A layout that shows every element finds each of them a field in the form's tables.
TEST_F(DocumentFormsTest, EveryElementShownPrintsFromTheFormsOwnTables)
{
    struct FormCase {
        const char* header;
        const char* lines;
        int variant;
        std::function<std::unique_ptr<Report>()> design;
        std::function<void(int, const QString&)> run;
    };
    const FormCase cases[] = {
        {"GSkopf.DB", "GSSatz.DB", 14001, [] { return std::make_unique<TQR_Gutschrift1>(); },
            [](int id, const QString& f) { RunGutschriftReport(id, false, false, f); }},
        {"Angkopf.DB", "AngSatz.DB", 12001, [] { return std::make_unique<TQRAngebot>(); },
            [](int id, const QString& f) { RunAngebotReport(id, false, f); }},
        {"Angkopf.DB", "AngSatz.DB", 11001, [] { return std::make_unique<TQRAngebot2>(); },
            [](int id, const QString& f) { RunAngebot2Report(id, false, f); }},
        {"Auftkopf.DB", "Auftsatz.DB", 13001, [] { return std::make_unique<TQR_Auftrag>(); },
            [](int id, const QString& f) { RunAuftragReport(id, false, f); }},
        {"LSkopf.DB", "LSsatz.DB", 40001, [] { return std::make_unique<TQR_LSchein>(); },
            [](int id, const QString& f) { RunLieferscheinReport(id, false, f); }},
        {"ERkopf.DB", "ERsatz.db", 57001, [] { return std::make_unique<TQR_ER01>(); },
            [](int id, const QString& f) { RunEinrech01Report(id, false, f); }},
    };
    // Address 5 is the one each document refers to with R_AnrID0 below, so elements that show the
    // contact person have a row to read from.
    writeKnown("TuloDB", "Adress.DB", {{{"A_ID", 5}, {"A_Nr", 5}, {"A_Name1", "Hausmeister Krause"}}});
    int id = 20;
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.variant);
        addDocument(c.header, c.lines, ++id, vatGroupLines(), {{"R_AnrID0", 5}});
        const std::unique_ptr<Report> design = c.design();
        // Switches on all components, including those the design keeps hidden, so that a field
        // name missing from the tables comes to light.
        const QString file = writeLayout(*design, c.variant, [](Report& r) {
            for (ReportComponent* component : r.components())
                component->enabled = true;
        });
        const int before = outputs;
        // An exception is turned into a failure of this one form, so the forms after it are still
        // run.
        try {
            c.run(id, file);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(outputs, before + 1);
        // The ids run from 21 to 26 and have two digits already, so the number needs no padding
        // here.
        EXPECT_TRUE(allText().contains(QStringLiteral("2024-77%1").arg(id))) << allText().toStdString();
    }
}

// Subtotal lines print bold on quotations only; italics mark alternative lines on every form.
TEST_F(DocumentFormsTest, SubtotalAndAlternativeLinesTakeTheFontStyleOfTheirForm)
{
    // One form with its tables and a layout already written for it; boldSubtotal is the only
    // expectation in which the forms differ.
    struct StyleCase {
        const char* header;
        const char* lines;
        QString layout;
        std::function<void(int, const QString&)> run;
        bool boldSubtotal;
    };
    const StyleCase cases[] = {
        {"Angkopf.DB", "AngSatz.DB", layout<TQRAngebot>(12005, {}),
            [](int id, const QString& f) { RunAngebotReport(id, true, f); }, true},
        {"Auftkopf.DB", "Auftsatz.DB", layout<TQR_Auftrag>(13005, {}),
            [](int id, const QString& f) { RunAuftragReport(id, true, f); }, false},
        {"LSkopf.DB", "LSsatz.DB", layout<TQR_LSchein>(40005, {}),
            [](int id, const QString& f) { RunLieferscheinReport(id, true, f); }, false},
    };
    int id = 40;
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.header);
        // Kind 4 is a subtotal and kind 1 an alternative. The line under test has to be the last
        // one, since the callback sees the font that the last printed line left in the element.
        for (const int lastKind : {4, 1}) {
            addDocument(c.header, c.lines, ++id,
                {{0, 100, 1, "Unterhaltsreinigung"}, {lastKind, 100, 1, "Letzte Zeile"}});
            ReportFont font;
            onOutput = [&](Report& r) { font = r.element("S_Netto")->font; };
            c.run(id, c.layout);
            ASSERT_EQ(pages.size(), 1);
            EXPECT_TRUE(pages[0].contains("Letzte Zeile"));
            EXPECT_EQ(font.bold(), lastKind == 4 && c.boldSubtotal) << lastKind;
            EXPECT_EQ(font.italic(), lastKind == 1) << lastKind;
        }
    }
}

// Printed from its preview, a form runs a second time over the same report: the paper shows what
// the preview showed, column headings and every line on every page included.
TEST_F(DocumentFormsTest, EveryDocumentFormPrintsTheSameWhenRunAgainAfterItsPreview)
{
    // Together with the loop below each document has 48 lines, with texts numbered 1 to 45, so a
    // line lost or repeated in a later run changes the page text.
    QList<DocLine> lines = vatGroupLines();
    for (int i = 1; i <= 45; ++i)
        lines << DocLine{0, 10.0 * i, 1, QStringLiteral("Reinigung Treppenhaus %1").arg(i)};
    int id = 60;
    for (const DocumentFormCase& form : documentForms()) {
        SCOPED_TRACE(form.name);
        addDocument(form.header, form.lines, ++id, lines);
        const std::unique_ptr<Report> design = form.design();
        const QString file = writeLayout(*design, form.variant);
        QStringList again;
        QStringList third;
        // The further runs happen inside the callback, while the report of the preview still
        // exists. Two of them are made, because the second could be spoiled by what the first left
        // behind.
        onOutput = [&](Report& r) {
            again = runAgain(r);
            third = runAgain(r);
        };
        form.run(id, file, true);
        onOutput = nullptr;
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_TRUE(allText().contains(QStringLiteral("2024-77%1").arg(id)));
        // The pages are joined with a form feed, so a line that moves to another page counts as a
        // difference even if the text is otherwise the same.
        const std::string first = pages.join('\f').toStdString();
        EXPECT_EQ(again.join('\f').toStdString(), first);
        EXPECT_EQ(third.join('\f').toStdString(), first);
    }
}

// A sender line and an address line longer than their 85 mm print whole, in a smaller size, on
// every form that has them.
TEST_F(DocumentFormsTest, ALongSenderAndAddressLinePrintWholeOnEveryDocumentForm)
{
    const QString sender
        = QStringLiteral("Hausmeisterei Größer & Söhne GmbH - Bürgerstraße 7 - 90402 Nürnberg");
    const QString name = QStringLiteral("HAUSVERWALTUNG MÜLLER-WESTERMANN GMBH KG");
    // Makes sure that both texts really are wider than 85 mm in Arial 10; if they fitted, the test
    // would pass without any line having been made smaller.
    for (const QString& text : {sender, name})
        ASSERT_GT(
            ReportMetrics::textWidth(text, QFont(QStringLiteral("Arial"), 10)), Mm(0, 0, 85, 0).width());
    // The sender line is stored under two names, so whichever of the two texts a form takes, it
    // gets the long one.
    setCompanyTexts({{"F_AbsenderZeileRg", sender}, {"F_AbsenderZeileMahn", sender}});
    int id = 80;
    for (const DocumentFormCase& form : documentForms()) {
        SCOPED_TRACE(form.name);
        QVariantMap header;
        if (form.nameField)
            header[QString::fromLatin1(form.nameField)] = name;
        addDocument(form.header, form.lines, ++id, vatGroupLines(), header);
        const std::unique_ptr<Report> design = form.design();
        // Both sender lines where a form has two.
        const QString file = writeLayout(*design, form.variant, [](Report& r) {
            // Not every form has both elements, so they are looked up with findElement and a
            // missing one is passed over.
            for (const char* element : {"R_Absenderzeile", "R_Absenderzeile2"})
                if (ReportElement* e = r.findElement(QString::fromLatin1(element)))
                    e->enabled = true;
        });
        bool senderWhole = false;
        bool nameWhole = false;
        // Page text shows only that the words are there; whether they fit their place has to be
        // measured on the report itself, during the run. Both flags start as false, so a callback
        // that is never called fails the test.
        onOutput = [&](Report& r) {
            senderWhole = drawnWhole(r, sender);
            nameWhole = drawnWhole(r, name);
        };
        form.run(id, file, false);
        onOutput = nullptr;
        ASSERT_FALSE(pages.isEmpty());
        // simplified() reduces runs of blanks to one, so the spacing of the page text does not
        // matter for the comparison.
        EXPECT_TRUE(pages[0].simplified().contains(sender)) << pages[0].toStdString();
        EXPECT_TRUE(senderWhole) << "the sender line drawn no wider than its place";
        if (form.nameField) {
            EXPECT_TRUE(nameWhole) << "the address line drawn no wider than its place";
        }
    }
}

// An object's name of 40 characters prints whole on the invoice and the delivery note: beside
// "Objekt:" on page 1 (smaller where it needs it) and in the continuation header of page 2. A
// variant whose field is too narrow for it, right-aligned as older layouts have it, prints the
// name's start and cuts its end.
TEST_F(DocumentFormsTest, ALongObjectNamePrintsWholeAndAFieldTooNarrowCutsItsEndNotItsStart)
{
    const QString name = QStringLiteral("WOHNANLAGE LINDENHOF BOEBLINGEN HAUS 1-1");
    ASSERT_EQ(name.size(), 40);
    QList<DocLine> lines;
    // Forty lines push the document onto a second page, whose header repeats the object's name;
    // the check for at least two pages below confirms it.
    for (int i = 0; i < 40; ++i)
        lines << DocLine{0, 10.0 + i, 1, QStringLiteral("Leistung %1").arg(i)};
    int id = 90;
    for (const DocumentFormCase& form : documentForms()) {
        const QString kind = QString::fromLatin1(form.name);
        // Only invoice and delivery note are tested; they get the ids 91 and 92, because the id is
        // raised after this check.
        if (kind != QLatin1String("Rechnung") && kind != QLatin1String("Lieferschein"))
            continue;
        SCOPED_TRACE(form.name);
        addDocument(form.header, form.lines, ++id, lines, {{"R_OMatch", name}});
        const std::unique_ptr<Report> design = form.design();
        bool whole = false;
        onOutput = [&](Report& r) { whole = drawnWhole(r, name); };
        form.run(id, writeLayout(*design, form.variant), false);
        ASSERT_GE(pages.size(), 2);
        EXPECT_TRUE(whole) << "the name drawn no wider than its place";
        // The name must end its line, so nothing may follow it on page 1, while on page 2 the page
        // number comes right after it.
        EXPECT_TRUE(LineWith(pages[0], "Objekt:").simplified().endsWith("Objekt: " + name))
            << pages[0].toStdString();
        EXPECT_TRUE(LineWith(pages[1], "Objekt:").simplified().contains("Objekt: " + name + " Seite 2"))
            << pages[1].toStdString();
        // The two forms introduce the document number in the continuation header with different
        // words.
        const QString number = kind == QLatin1String("Rechnung") ? "RgNo." : "Lieferschein-Nr.:";
        EXPECT_TRUE(pages[1].simplified().startsWith(number + QStringLiteral(" 2024-77%1").arg(id)))
            << pages[1].toStdString();

        // The field as a variant written before keeps it: 42 mm, right-aligned.
        const QString narrow = writeLayout(*form.design(), form.variant, [](Report& r) {
            ReportElement* e = r.element(QStringLiteral("R_Suchbegriff1"));
            e->left = Mm(138, 0, 0, 0).left();
            e->width = Mm(0, 0, 42, 0).width();
            e->alignment = ReportAlignment::taRightJustify;
        });
        QString drawn;
        bool fits = false;
        // Prepares the report and takes the text item on the first page that begins like the name.
        // An item that had lost the start of the name, as right alignment could cause, would not
        // be found.
        onOutput = [&](Report& r) {
            r.prepare(true);
            for (const ReportDrawItem& item : r.pages().front().items)
                if (!item.text.isEmpty() && name.startsWith(item.text.left(10))) {
                    drawn = item.text;
                    fits = ReportMetrics::textWidth(item.text, item.font) <= item.rect.width();
                }
        };
        form.run(id, narrow, false);
        onOutput = nullptr;
        // An empty text also counts as a start of the name, so the next check asks for at least
        // ten characters, and the one after it for fewer than the full 40, which proves that the
        // end was cut.
        EXPECT_TRUE(name.startsWith(drawn)) << drawn.toStdString();
        EXPECT_GE(drawn.size(), 10);
        EXPECT_LT(drawn.size(), name.size());
        EXPECT_TRUE(fits);
        // The cut can fall right after a blank. simplified() drops blanks at the end of the line,
        // so the expected text is trimmed to match.
        EXPECT_TRUE(LineWith(pages[0], "Objekt:").simplified().endsWith("Objekt: " + drawn.trimmed()))
            << pages[0].toStdString();
    }
}
