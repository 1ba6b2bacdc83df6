/*
 * Fills the payables tables with three invoices and one payment, prints three list reports through
 * layouts written from their designs, and compares the page text with sums worked out here. The
 * fixture writes the rows and then refreshes the module's payables table, because the tests of the
 * payment list and of the statement first move that table to the payable in question. A test
 * writes its layout, picks a filter or a row, prints, and then reads the pages collected by the
 * base fixture.
 */
#include "ReportFormFixture.h"
#include "core/base/Money.h"
#include "core/data/Datamod1.h"
#include "printforms/accounts/OerListReports.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/ReportFormClasses.h"
#include "support/HookRestore.h"

// The lists of the open payables as printed: the invoice list over a filter with its sums, the
// payments of the payable the window shows and the supplier account statement.

namespace
{

// Held in a constant so that the call runs during static initialisation, before the first test.
const bool kOerListHooksRestored = RestoreAfterEachTest(ReportEntries());

struct OerItem {
    int id;
    const char* nr;
    int lieferant;
    const char* kMatch;
    double netto;
    double paid;
    bool settled;
};

// Gross is net plus 19 %; open is gross less paid.
const OerItem kOerItems[] = {
    {1, "ER-0001", 70, "HOLZBAU", 100.00, 50.00, false},
    {2, "ER-0002", 70, "HOLZBAU", 200.00, 238.00, true},
    {3, "ER-0003", 80, "FARBEN KOCH", 33.33, 0.00, false},
};

// Rounded to cents before use, so the stored row and the expected sums start from the same figure:
// 33.33 * 1.19 = 39.6627 becomes 39.66.
double OerGross(const OerItem& i)
{
    return RoundMoney(i.netto * 1.19);
}

} // namespace

class OerListTest : public ReportFormTest
{
protected:
    void SetUp() override
    {
        ReportFormTest::SetUp();
        RegisterReportFormClasses();
        setCompanyTexts({{"F_REListenKopf", "Musterdienste GmbH - Eingangsrechnungen"}});
        QList<QVariantMap> items;
        for (const OerItem& i : kOerItems) {
            const double gross = OerGross(i);
            items << QVariantMap{{"R_ID", i.id}, {"R_Nr", i.nr}, {"R_KundenNr", i.lieferant},
                {"R_KMatch", i.kMatch}, {"R_DatumDruck", QDate(2025, 3, i.id)}, {"R_Netto", i.netto},
                {"R_Mwst", RoundMoney(gross - i.netto)}, {"R_Brutto", gross}, {"O_ZahlSumme", i.paid},
                {"O_OffenSumme", RoundMoney(gross - i.paid)}, {"O_Erledigt", i.settled},
                {"R_FaelligDatum", QDate(2025, 4, i.id)}, {"R_ZahlBed", "Zahlbar in 30 Tagen"}};
        }
        writeRows("TuloDB", "OERkopf.DB", items);
        // One payment of 50.00 stands against stored paid sums of 288.00 in the heads (50.00 +
        // 238.00), so a list that added up payment rows instead of head fields would show a
        // different total.
        writeRows("TuloDB", "ERZahl.db",
            {{{"OZ_ID", 1}, {"OZ_RgNo", "ER-0001"}, {"OZ_Datum", QDate(2025, 3, 20)}, {"OZ_Betrag", 50.0},
                {"OZ_Comment", "Anzahlung Holz"}}});
        // The rows were written past this table object, so it is opened if needed and refreshed
        // before a test searches in it.
        Table& shown = *DataModule1->TabOErKopf;
        if (!shown.isActive())
            shown.open();
        shown.refresh();
    }

    void showPayable(const char* nr)
    {
        // A failed search is a fatal failure, but it ends this helper and not the test that called
        // it.
        ASSERT_TRUE(DataModule1->TabOErKopf->locate(QStringLiteral("R_Nr"), QString::fromLatin1(nr)));
    }
};

TEST_F(OerListTest, InvoiceListPrintsTheFilteredPayablesAndSumsThem)
{
    const QString layout = writeLayout(*CreateTQR_OerListe1(), 42001);
    struct Case {
        const char* filter;
        QList<int> items; // indexes into kOerItems
    };
    // The second filter drops the settled ER-0002, the third drops supplier 80. Unfiltered, the
    // sums are 396.66 gross, 288.00 paid and 108.66 open.
    const Case cases[] = {{"", {0, 1, 2}}, {"O_Erledigt='false'", {0, 2}}, {"R_KundenNr=70", {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        PrintOerListe01Report(
            false, QString::fromLatin1(c.filter), QString(), QStringLiteral("[Offene]"), layout);
        ASSERT_FALSE(pages.isEmpty());
        const QString text = allText();
        double gross = 0;
        double paid = 0;
        double open = 0;
        for (int i = 0; i < 3; ++i) {
            const bool listed = c.items.contains(i);
            EXPECT_EQ(text.contains(kOerItems[i].nr), listed) << kOerItems[i].nr;
            if (!listed)
                continue;
            // Rounding after each addition keeps binary fractions from piling up; the comparison
            // with the printed amounts is exact.
            gross = RoundMoney(gross + OerGross(kOerItems[i]));
            paid = RoundMoney(paid + kOerItems[i].paid);
            open = RoundMoney(open + OerGross(kOerItems[i]) - kOerItems[i].paid);
        }
        // Without a title of the caller the design's title stays.
        EXPECT_TRUE(text.contains("Rechnungsliste (Eingang)"));
        EXPECT_TRUE(text.contains("[Offene]"));
        EXPECT_TRUE(text.contains("Musterdienste GmbH - Eingangsrechnungen"));
        EXPECT_EQ(AmountsAfterCaption(text, "Summen"), (QList<double>{gross, paid, open}));
    }
    // The second run swaps both settings: preview on, and a title that must replace the design's
    // instead of printing beside it.
    PrintOerListe01Report(true, QString(), QStringLiteral("Lieferantenrechnungen"), QString(), layout);
    EXPECT_TRUE(allText().contains("Lieferantenrechnungen"));
    EXPECT_FALSE(allText().contains("Rechnungsliste (Eingang)"));
    EXPECT_TRUE(lastPreview);
}

TEST_F(OerListTest, PaymentsOfTheShownPayableWithItsStoredSums)
{
    const QString layout = writeLayout(*CreateTQR_OerListe2(), 43001);
    showPayable("ER-0001");
    PrintOerListe02Report(false, layout);
    QString text = allText();
    EXPECT_TRUE(text.contains("Zahlungen zu Rechnung"));
    EXPECT_TRUE(text.contains("ER-0001"));
    EXPECT_TRUE(text.contains("HOLZBAU"));
    EXPECT_TRUE(text.contains("Anzahlung Holz"));
    EXPECT_EQ(AmountsAfterCaption(text, "Summe Zahlungen"), (QList<double>{50.0}));
    // Stored gross less stored paid sum: 119.00 - 50.00.
    EXPECT_EQ(AmountsAfterCaption(text, "Offenstand"), (QList<double>{69.0}));

    // No payments: the heading and the stored sums only.
    showPayable("ER-0003");
    PrintOerListe02Report(false, layout);
    text = allText();
    EXPECT_TRUE(text.contains("ER-0003"));
    EXPECT_FALSE(text.contains("Anzahlung Holz"));
    // With nothing paid the open amount equals the whole gross, 39.66.
    EXPECT_EQ(AmountsAfterCaption(text, "Offenstand"), (QList<double>{OerGross(kOerItems[2])}));
}

TEST_F(OerListTest, StatementSumsThePrintedAmountsOfTheSupplier)
{
    const QString layout = writeLayout(*CreateTQR_OerListe3(), 44001);
    showPayable("ER-0002");
    // The table stands on the settled ER-0002, yet ER-0001 is expected too: the filter text
    // selects the rows, not the current row alone.
    PrintOerListe03Report(false, QStringLiteral("R_KundenNr=70"), QStringLiteral("[Kunde 70]"), layout);
    const QString text = allText();
    EXPECT_TRUE(text.contains("Kontoauszug"));
    EXPECT_TRUE(text.contains("HOLZBAU"));
    EXPECT_TRUE(text.contains("ER-0001"));
    EXPECT_TRUE(text.contains("ER-0002"));
    EXPECT_FALSE(text.contains("ER-0003"));
    // Net 100 + 200, VAT 19 + 38, gross 119 + 238, paid 50 + 238, open 69 + 0.
    EXPECT_EQ(AmountsAfterCaption(text, "Gesamtstand"), (QList<double>{300.0, 57.0, 357.0, 288.0, 69.0}));
}
