/*
 * Tests two printed invoice lists by their text: the outgoing-invoice journal and the billing
 * list. The tests write known rows into database tables, call the print entry point and search the
 * text that allText() returns for numbers, captions and totals. The rows are chosen so that a
 * wrong order, a row that should be left out or a wrong sign changes that text. The journal also
 * takes its period and time from global texts, which have to be set before printing and are
 * cleared after each test.
 */
#include "ReportFormFixture.h"
#include "core/base/Money.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/ReportFormClasses.h"
#include "printforms/sales/DocumentListReports.h"

// The outgoing-invoice journal over the marked rows of raliste.db and the billing list over the
// marked headers of a document table.

class InvoiceJournalTest : public ReportFormTest
{
protected:
    void SetUp() override
    {
        ReportFormTest::SetUp();
        RegisterReportFormClasses();
        setCompanyTexts({{"F_REListenKopf", "Musterdienste GmbH - Buchhaltung"}});
    }

    void TearDown() override
    {
        // These texts are globals and outlive the fixture; left filled, they would still be there
        // for the next test in the same process.
        OpProtoDateFromText.clear();
        OpProtoDateToText.clear();
        OpProtoTimeText.clear();
        ReportFormTest::TearDown();
    }
};

// RG-0003 is an invoice, RG-0001 a credit note (R_Satzart 2) and RG-0002 an unmarked invoice. The
// unmarked amounts are large, so counting that row by mistake would show in every total.
TEST_F(InvoiceJournalTest, JournalSumsCountCreditNotesNegativeAndListOnlyMarkedRows)
{
    // Number order and customer order differ.
    writeRows("TuloDB", "RAListe.db",
        {{{"R_ID", 1}, {"R_Nr", "RG-0003"}, {"R_Satzart", 0}, {"R_KundenNr", 1}, {"R_KMatch", "ANTON"},
             {"R_Netto", 100.0}, {"R_Mwst", 19.0}, {"R_Brutto", 119.0}, {"R_Netto1", 100.0},
             {"R_Brutto1", 119.0}, {"R_Mwst1", 19.0}, {"R_Selected", true},
             {"R_DatumDruck", QDate(2024, 5, 2)}},
            {{"R_ID", 2}, {"R_Nr", "RG-0001"}, {"R_Satzart", 2}, {"R_KundenNr", 2}, {"R_KMatch", "BERTA"},
                {"R_Netto", 20.0}, {"R_Mwst", 3.8}, {"R_Brutto", 23.8}, {"R_Netto1", 20.0},
                {"R_Brutto1", 23.8}, {"R_Mwst1", 3.8}, {"R_Selected", true},
                {"R_DatumDruck", QDate(2024, 5, 3)}},
            {{"R_ID", 3}, {"R_Nr", "RG-0002"}, {"R_Satzart", 0}, {"R_KundenNr", 1}, {"R_KMatch", "CAESAR"},
                {"R_Netto", 1000.0}, {"R_Mwst", 190.0}, {"R_Brutto", 1190.0}, {"R_Selected", false}}});
    OpProtoDateFromText = "01.05.2024";
    OpProtoDateToText = "31.05.2024";
    OpProtoTimeText = "01.06.2024 - 08:15 Uhr";
    // The two elements for the gross sum of key 1 are enabled in the written layout, because the
    // checks below look for their caption and amount.
    const QString layout = writeLayout(*CreateTQR_OpProto(), 37001, [](Report& r) {
        for (const char* name : {"L_SummeBrutto1", "LB_SummeBrutto1"})
            r.element(QString::fromLatin1(name))->enabled = true;
    });

    struct Case {
        const char* index;
        const char* filter;
        QStringList order;
    };
    // An index name that does not exist has to give the same order as R_INr. By customer, RG-0003
    // (customer 1) comes before RG-0001 (customer 2). The OR filter also matches the unmarked
    // RG-0002 of customer 1, so it shows that a filter narrows the marked rows and does not
    // replace the mark.
    const Case cases[] = {
        {"R_INr", "", {"RG-0001", "RG-0003"}},
        {"R_IGibtEsNicht", "", {"RG-0001", "RG-0003"}},
        {"R_IKundenNr", "", {"RG-0003", "RG-0001"}},
        {"R_INr", "R_KundenNr=1 OR R_KundenNr=2", {"RG-0001", "RG-0003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        PrintOpProtoReport("", c.index, c.filter, false, layout);
        const QString text = allText();
        EXPECT_LT(text.indexOf(c.order[0]), text.indexOf(c.order[1]));
        // indexOf gives -1 for a missing number, which would pass the comparison above; this check
        // makes sure the first number is really there.
        EXPECT_GE(text.indexOf(c.order[0]), 0);
        EXPECT_FALSE(text.contains("RG-0002")) << "unmarked";
        EXPECT_TRUE(text.contains("Rechnungsausgangsliste"));
        EXPECT_TRUE(text.contains("Übernahme Rechnungsdaten in OP-Liste"));
        EXPECT_TRUE(text.contains("01.06.2024 - 08:15 Uhr"));
        EXPECT_TRUE(text.contains("01.05.2024"));
        EXPECT_TRUE(text.contains("31.05.2024"));
        EXPECT_TRUE(text.contains("23,80")) << "the credit note's row as stored";
        // The credit note is subtracted: net 100 - 20 = 80, tax 19 - 3.8 = 15.2, gross 119 - 23.8
        // = 95.2. Its own row still prints 23,80 without a sign.
        EXPECT_EQ(AmountsAfterCaption(text, "Summen"), (QList<double>{80.0, 15.2, 95.2}));
        EXPECT_TRUE(text.contains("Brutto 16 %"));
        EXPECT_EQ(text.count("95,20"), 2) << "the gross total and the gross sum of key 1";
    }

    // A title passed in takes the place of the default heading, which the empty title in the loop
    // above brings out.
    PrintOpProtoReport("Rechnungen Monat 5/2024", "R_INr", "", true, layout);
    EXPECT_TRUE(allText().contains("Rechnungen Monat 5/2024"));
    EXPECT_FALSE(allText().contains("Übernahme Rechnungsdaten"));
}

TEST_F(InvoiceJournalTest, BillingListTakesMarkedHeadersExceptIncomingInvoicesWhichAllPrint)
{
    // The third decimals make the two ways of adding differ: 10.006 and 200.006 print as 10.01 and
    // 200.01, which add up to 210.02, while the stored sum 210.012 would round to 210.01. The
    // gross amounts work the same way: 11.91 + 238.01 = 249.92, not 249.91.
    writeRows("TuloDB", "Rechkopf.DB",
        {{{"R_ID", 1}, {"R_Nr", "RG-1001"}, {"R_KMatch", "MEIER"}, {"R_OMatch", "LINDENHOF"},
             {"R_Netto", 10.006}, {"R_Mwst", 1.90}, {"R_Brutto", 11.906}, {"R_Selected", true}},
            {{"R_ID", 2}, {"R_Nr", "RG-1002"}, {"R_KMatch", "SCHULZE"}, {"R_Netto", 200.006},
                {"R_Mwst", 38.0}, {"R_Brutto", 238.006}, {"R_Selected", true}},
            {{"R_ID", 3}, {"R_Nr", "RG-1003"}, {"R_KMatch", "KRAUSE"}, {"R_Netto", 5.0}, {"R_Mwst", 0.95},
                {"R_Brutto", 5.95}, {"R_Selected", false}}});
    writeRows("TuloDB", "ERKopf.DB",
        {{{"R_ID", 1}, {"R_Nr", "ER-1"}, {"R_KMatch", "LIEFERANT A"}, {"R_Netto", 50.0}, {"R_Mwst", 9.5},
             {"R_Brutto", 59.5}, {"R_Selected", false}},
            {{"R_ID", 2}, {"R_Nr", "ER-2"}, {"R_KMatch", "LIEFERANT B"}, {"R_Netto", 10.0}, {"R_Mwst", 1.9},
                {"R_Brutto", 11.9}, {"R_Selected", true}}});

    PrintFaktList01Report(false, "Rechnungen", QString(), "R_INr", "Rechkopf.DB", "TuloDB");
    QString text = allText();
    EXPECT_TRUE(text.contains("Listenausdruck Rechnungen"));
    EXPECT_TRUE(text.contains("RG-1001"));
    EXPECT_TRUE(text.contains("RG-1002"));
    EXPECT_TRUE(text.contains("LINDENHOF"));
    EXPECT_FALSE(text.contains("RG-1003"));
    EXPECT_TRUE(text.contains(QRegularExpression("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d Uhr")));
    // The totals add the amounts as printed, each rounded: not the rounded sum of the stored ones.
    EXPECT_EQ(AmountsAfterCaption(text, "Gesamtstand"), (QList<double>{210.02, 39.9, 249.92}));

    // The table was written as ERKopf.DB and is named in lower case here, so the exception for
    // incoming invoices must not depend on case. The unmarked ER-1 counts too: net 50 + 10 = 60,
    // tax 9.5 + 1.9 = 11.4.
    PrintFaktList01Report(false, "Eingangsrechnungen", QString(), "R_INr", "erkopf.db", "TuloDB");
    text = allText();
    EXPECT_TRUE(text.contains("Listenausdruck Eingangsrechnungen"));
    EXPECT_TRUE(text.contains("ER-1"));
    EXPECT_TRUE(text.contains("ER-2"));
    EXPECT_EQ(AmountsAfterCaption(text, "Gesamtstand"), (QList<double>{60.0, 11.4, 71.4}));
}
