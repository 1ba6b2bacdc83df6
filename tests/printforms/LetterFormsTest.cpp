/*
 * Prints the dunning letter, the invoice plan, the purchase order and the serial letter, and
 * compares the resulting text with the data written before. The fixture registers the report
 * classes, fills the company texts for letterhead, sender lines and footer, and has helpers that
 * prepare the data of the two letters. The counter of outputs shows whether a call printed at all,
 * which matters for calls that have to print nothing. The last test runs a finished report a
 * second time from within the output hook.
 */
#include "ReportFormFixture.h"
#include "core/base/Money.h"
#include "core/data/Datamod1.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/ReportFormClasses.h"
#include "printforms/sales/DocumentListReports.h"
#include "support/TempDir.h"

#include <QFile>

// The dunning letter from its print table, the invoice plan, the purchase order and the serial
// letter, each as printed.

class LetterFormTest : public ReportFormTest
{
protected:
    void SetUp() override
    {
        ReportFormTest::SetUp();
        RegisterReportFormClasses();
        setCompanyTexts({{"F_REBriefkopf", "Musterdienste GmbH, Gartenweg 5, 12345 Musterstadt"},
            {"F_REListenKopf", "Musterdienste GmbH - Planung"},
            {"F_REBrieffussRg", "Bankverbindung: Sparkasse Musterstadt"},
            {"F_AbsenderZeileRg", "Musterdienste GmbH - Gartenweg 5"},
            {"F_AbsenderZeileMahn", "Mahnabteilung - Gartenweg 5"}});
    }

    // The dunning window's print table with two letters, the first one to Frau Meier.
    static QString dunningTable()
    {
        // The table is created here and its name returned, since the print call takes the name of
        // the table it reads.
        const QString table = QStringLiteral("Tmppr999_000.db");
        // R_Nr is the unique primary key, so the two letters need different numbers, and 2024-0815
        // sorts before 2024-0999.
        TTableDef def{table, {}, {{QString(), QStringLiteral("R_Nr"), ixPrimary | ixUnique}}};
        // The fields the dunning window writes.
        const TFieldDef fields[] = {{"R_Nr", ftString, 20}, {"R_KundenNr", ftInteger, 0},
            {"R_KMatch", ftString, 40}, {"R_Kname1", ftString, 40}, {"R_Kname2", ftString, 40},
            {"R_Kname3", ftString, 40}, {"R_KPlz", ftString, 6}, {"R_KOrt", ftString, 30},
            {"R_KStrasse", ftString, 40}, {"R_ObjektNr", ftInteger, 0}, {"R_OMatch", ftString, 40},
            {"R_OName1", ftString, 40}, {"R_OName2", ftString, 40}, {"R_OName3", ftString, 40},
            {"R_OPlz", ftString, 6}, {"R_OOrt", ftString, 30}, {"R_OStrasse", ftString, 40},
            {"R_DatumDruck", ftDate, 0}, {"R_Netto", ftCurrency, 0}, {"R_Brutto", ftCurrency, 0},
            {"R_Mwst", ftCurrency, 0}, {"R_Mwst1", ftCurrency, 0}, {"R_Mwst2", ftCurrency, 0},
            {"R_ZahlBed", ftString, 160}, {"R_ZahlBedSkonto", ftFloat, 0}, {"R_ZahlBedSkonto2", ftFloat, 0},
            {"R_ZahlBedTage", ftSmallint, 0}, {"R_ZahlBedTage2", ftSmallint, 0},
            {"R_ZahlBedNettoTage", ftSmallint, 0}, {"R_FaelligDatum", ftDate, 0},
            {"O_ZahlSumme", ftCurrency, 0}, {"O_OffenSumme", ftCurrency, 0}, {"O_Mahnungen", ftSmallint, 0},
            {"R_KAnrede", ftString, 40}, {"R_Text", ftFmtMemo, 240}, {"R_Betreuer", ftString, 40},
            {"R_Ofax", ftString, 30}};
        for (const TFieldDef& f : fields)
            def.fields << f;
        Session::instance().database(QStringLiteral("TuloDB"))->createTable(def);
        // The second row has a name and a text found nowhere else, so any trace of it in the
        // output can be recognised.
        writeRows("TuloDB", table,
            {{{"R_Nr", "2024-0815"}, {"R_OName1", "Hausverwaltung Meier"}, {"R_OStrasse", "Lindenallee 3"},
                 {"R_OPlz", "54321"}, {"R_OOrt", "Beispielstadt"}, {"R_Brutto", 119.0},
                 {"O_OffenSumme", 119.0},
                 {"R_Text",
                     "Sehr geehrte Frau Meier, die Rechnung 2024-0815 über 119,00 EUR ist noch offen."}},
                {{"R_Nr", "2024-0999"}, {"R_OName1", "Zweite Verwaltung"},
                    {"R_Text", "Dieser Brief gehört nicht dazu."}}});
        return table;
    }

    // The serial letter's address and body; the body file.
    QString serialLetter()
    {
        writeRows("TuloDB", "Adress.DB",
            {{{"A_ID", 1}, {"A_Nr", 1}, {"A_Name1", "Frau Erika Muster"}, {"A_Strasse", "Rosenweg 7"},
                {"A_Plz", "98765"}, {"A_Ort", "Blumenau"}, {"A_BriefAnrede", "Sehr geehrte Frau Muster,"}}});
        // This is the table shared through the data module. The rows were written past it, so it
        // has to be open and refreshed before it can find them.
        Table& adr = *DataModule1->TabAdress;
        if (!adr.isActive())
            adr.open();
        adr.refresh();
        // Makes the address the current record: PrintAnschreibReport gets no address number and
        // prints the record the table stands on. EXPECT is used because ASSERT works only in
        // functions that return void.
        EXPECT_TRUE(adr.locate(QStringLiteral("A_Nr"), 1));
        const QString body = home.file(QStringLiteral("brief.rtf"));
        QFile file(body);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // A minimal RTF document; the test later looks for its sentence as plain text, without the
        // control words.
        file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 wir laden Sie herzlich zum Sommerfest "
                   "ein.\\par}");
        // The file object is destroyed on return, which flushes and closes it, so the report can
        // read the whole body afterwards.
        return body;
    }
};

TEST_F(LetterFormTest, DunningLetterPrintsTheExpandedTextOfTheFirstRowOnly)
{
    const QString table = dunningTable();
    const QString layout = writeLayout(*CreateTQRMahnung(), 50001, [](Report& r) {
        show(r, {"L_Datum_1", "R_Offensumme", "R_Rechnungsfuss"});
    });

    PrintMahnungReport(table, false, layout);
    ASSERT_EQ(outputs, 1);
    // Two rows but a single page: the letter must not run through the table.
    ASSERT_EQ(pages.size(), 1);
    const QString text = allText();
    for (const char* expected : {"Musterdienste GmbH, Gartenweg 5", "Mahnabteilung - Gartenweg 5",
             "Hausverwaltung Meier", "Lindenallee 3", "54321", "Beispielstadt",
             "Sehr geehrte Frau Meier, die Rechnung 2024-0815 über 119,00 EUR ist noch offen.",
             "Bankverbindung: Sparkasse Musterstadt"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains("Zweite Verwaltung"));
    EXPECT_FALSE(text.contains("gehört nicht dazu"));
    // "Heute-1" is a placeholder for the day before the current date, so both yesterday and today
    // are expected in the letter.
    EXPECT_FALSE(text.contains("Heute-1")) << "replaced by the date";
    EXPECT_TRUE(text.contains(QDate::currentDate().addDays(-1).toString("dd.MM.yyyy")));
    EXPECT_TRUE(text.contains(QDate::currentDate().toString("dd.MM.yyyy")));
}

TEST_F(LetterFormTest, InvoicePlanListsEveryPlannedInvoiceAndEndsAlsoWhenEmpty)
{
    // No plan rows have been written by this test yet; heading, column captions, page number and
    // closing line must print all the same.
    PrintRechplan1Report(false, "01.03.2024 - 31.03.2024", QString());
    QString text = allText();
    for (const char* expected :
        {"Musterdienste GmbH - Planung", "Rechnungsplan für die Zeit", "01.03.2024 - 31.03.2024",
            "Objektbezeichnung", "Summe Rg.", "Differenz", "Ende der Liste", "Seite"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    // The second row leaves out date and sums, so the list also has to cope with empty fields and
    // still reach its closing line.
    writeRows("TuloDB", "Rechplan.DB",
        {{{"RP_ID", 1}, {"RP_LfdNr", 1}, {"RP_ObjektNr", 100}, {"RP_ObjMatch", "LINDENHOF"},
             {"RP_RgDatum", QDate(2024, 3, 31)}, {"RP_SummeRG", 1234.5}, {"RP_SummeDiff", -10.0}},
            {{"RP_ID", 2}, {"RP_LfdNr", 2}, {"RP_ObjektNr", 200}, {"RP_ObjMatch", "BIRKENWEG"}}});
    PrintRechplan1Report(true, "März", QString());
    text = allText();
    EXPECT_TRUE(text.contains("LINDENHOF"));
    EXPECT_TRUE(text.contains("BIRKENWEG"));
    EXPECT_TRUE(text.contains("31.03.2024"));
    // The expected amount goes through the program's own money formatting, so the check does not
    // fix separators or currency itself.
    EXPECT_TRUE(text.contains(MoneyToStr(1, 1234.5)));
    EXPECT_LT(text.indexOf("LINDENHOF"), text.indexOf("BIRKENWEG"));
    EXPECT_TRUE(text.contains("Ende der Liste"));
}

TEST_F(LetterFormTest, PurchaseOrderPrintsItsLinesTotalsAndRatesWithADecimalPoint)
{
    // The rates table is emptied first, so that keys 1 and 2 have exactly the rates written below
    // and no earlier row competes with them.
    Table rates("TuloDB", "MwstSatz.DB");
    rates.open();
    rates.emptyTable();
    writeRows("TuloDB", "MwstSatz.DB",
        {{{"Mwst_ID", 1}, {"Mwst_Nr", 1}, {"Mwst_Satz", 19.0}, {"Mwst_GueltigVon", QDate(2007, 1, 1)}},
            {{"Mwst_ID", 2}, {"Mwst_Nr", 2}, {"Mwst_Satz", 7.0}, {"Mwst_GueltigVon", QDate(2007, 1, 1)}}});
    // The totals are stored in the header: net 60 and tax 9.8 give gross 69.8, matching the two
    // lines with 40 + 20 net and 7.6 + 2.2 tax.
    writeRows("TuloDB", "Bestkopf.DB",
        {{{"R_ID", 5}, {"R_Nr", "B-2024-005"}, {"R_LiefNr", 77}, {"R_Lname1", "Reinigungsbedarf Krause"},
            {"R_LStrasse", "Industriestr. 9"}, {"R_LPlz", "33333"}, {"R_LOrt", "Lieferstadt"},
            {"R_EigeneKdNr", 4711}, {"R_DatumDruck", QDate(2024, 4, 2)}, {"R_Netto", 60.0}, {"R_Mwst", 9.8},
            {"R_Brutto", 69.8}}});
    // S_Ref ties the lines to the order through its R_ID 5, not through its number B-2024-005. The
    // first line has a quantity and a price, the second is a flat position with zero in both, and
    // each uses another tax key.
    writeRows("TuloDB", "BestSatz.DB",
        {{{"S_ID", 1}, {"S_Ref", 5}, {"S_PosNr", 100}, {"S_Menge", 4.0}, {"S_MengBez", "Kanister"},
             {"S_EPreis", 10.0}, {"S_Netto", 40.0}, {"S_Brutto", 47.6}, {"S_MwstKz", 1},
             {"S_MwstBetrag", 7.6}, {"S_LArtNr", "KR-553"}, {"S_Text", "Glasreiniger 5 l"}},
            {{"S_ID", 2}, {"S_Ref", 5}, {"S_PosNr", 200}, {"S_Menge", 0.0}, {"S_MengBez", "Pauschal"},
                {"S_EPreis", 0.0}, {"S_Netto", 20.0}, {"S_Brutto", 22.2}, {"S_MwstKz", 2},
                {"S_MwstBetrag", 2.2}, {"S_Text", "Lieferung frei Haus"}}});
    // The tax captions and amounts are needed in the output for the checks on the rates, so the
    // layout has them shown.
    const QString layout = writeLayout(*CreateTQR_Bestell01(), 76001, [](Report& r) {
        show(r, {"L_Mwst8", "L_Mwst16", "S_MwstBetrag8", "S_MwstBetrag16"});
    });

    // The order is chosen by its R_ID.
    PrintBestellReport(5, false, layout);
    ASSERT_EQ(outputs, 1);
    const QString text = allText();
    for (const char* expected : {"Bestellung", "B-2024-005", "Reinigungsbedarf Krause", "Industriestr. 9",
             "Lieferstadt", "Unsere Kunden-Nummer:", "4711", "02.04.2024", "Kanister", "Glasreiniger 5 l",
             "KR-553", "4,00", "Lieferung frei Haus", "Nettosumme:", "Bruttosumme:", "Mwst 7.0%",
             "Mwst 19.0%", "69,80", "Bankverbindung: Sparkasse Musterstadt"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The lookbehind skips amounts that merely end in these characters: in 40,00 the part 0,00
    // follows a digit and does not count. Only a zero amount standing alone would match.
    EXPECT_FALSE(text.contains(QRegularExpression("(?<![\\d.])0,00")))
        << "zero quantity and price print blank";
    // Rates print with a point although the amounts on the same form use a comma.
    EXPECT_FALSE(text.contains("Mwst 7,0%"));

    PrintBestellReport(99, false, layout);
    EXPECT_EQ(outputs, 1) << "no order with that ID: nothing printed";
}

TEST_F(LetterFormTest, SerialLetterToTheCurrentAddressWithItsBodyOrNothingWithoutIt)
{
    const QString body = serialLetter();
    const QString layout = writeLayout(*CreateTQRAnschreib01(), 80001);
    PrintAnschreibReport(false, body, layout);
    ASSERT_EQ(outputs, 1);
    const QString text = allText();
    for (const char* expected : {"Musterdienste GmbH, Gartenweg 5", "Musterdienste GmbH - Gartenweg 5",
             "Frau Erika Muster", "Rosenweg 7", "98765", "Blumenau", "Sehr geehrte Frau Muster,",
             "wir laden Sie herzlich zum Sommerfest ein.", "Bankverbindung: Sparkasse Musterstadt"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(text.contains(QDate::currentDate().toString("dd.MM.yyyy")));

    // The address is still current and the layout is the same; only the body file is missing.
    PrintAnschreibReport(false, home.file(QStringLiteral("fehlt.rtf")), layout);
    EXPECT_EQ(outputs, 1) << "a missing body prints nothing";
    EXPECT_TRUE(boxes->texts().isEmpty()) << "and says nothing: " << boxes->texts().join("|").toStdString();
    // Shows that the call without a body left nothing behind that would stop the next letter.
    PrintAnschreibReport(false, body, layout);
    EXPECT_EQ(outputs, 2) << "the next address prints again";
}

// The letters print a sender line longer than its place whole, and the same when run again.
TEST_F(LetterFormTest, LettersPrintALongSenderLineWholeAndTheSameWhenRunAgain)
{
    // Umlauts, an ampersand and a length beyond the usual sender line test width and encoding at
    // the same time.
    const QString sender
        = QStringLiteral("Hausmeisterei Größer & Söhne GmbH - Bürgerstraße 7 - 90402 Nürnberg");
    // The two letters read different sender texts, so both are set to the long line.
    setCompanyTexts({{"F_AbsenderZeileRg", sender}, {"F_AbsenderZeileMahn", sender}});
    const QString table = dunningTable();
    const QString body = serialLetter();
    const QString dunning = writeLayout(*CreateTQRMahnung(), 50001);
    const QString letter = writeLayout(*CreateTQRAnschreib01(), 80001);
    const struct {
        const char* name;
        std::function<void()> run;
    } letters[] = {
        {"Mahnung", [&] { PrintMahnungReport(table, true, dunning); }},
        {"Serienbrief", [&] { PrintAnschreibReport(true, body, letter); }},
    };
    for (const auto& l : letters) {
        SCOPED_TRACE(l.name);
        bool whole = false;
        QStringList again;
        // The hook gets the report while it still exists; the second run and the width check must
        // happen here, and only their results are kept for the checks below.
        onOutput = [&](Report& r) {
            again = runAgain(r);
            whole = drawnWhole(r, sender);
        };
        // Both letters print in the same test, so the count is compared with its value before this
        // run.
        const int before = outputs;
        l.run();
        // The hook refers to variables of this loop pass, so it is removed before they go out of
        // scope.
        onOutput = nullptr;
        ASSERT_EQ(outputs, before + 1);
        // simplified() turns line breaks into single spaces, so a sender wrapped onto two lines
        // still counts as whole.
        EXPECT_TRUE(allText().simplified().contains(sender)) << allText().toStdString();
        EXPECT_TRUE(whole) << "drawn no wider than its place";
        // The form feed keeps the page boundaries in the comparison, so text that moved to another
        // page is noticed as well.
        EXPECT_EQ(again.join('\f').toStdString(), pages.join('\f').toStdString());
    }
}
