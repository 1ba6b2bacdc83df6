/*
 * Prints four open-item reports from three invoices and three payments and checks which rows
 * appear and what the sums say. Two things steer the output: the filter set through
 * SetOpostenFilter and the row on which the module's TabOposten stands. A test that needs both
 * sets the filter first and then moves to the row, so that the row is looked up in the refreshed
 * table. The expected sums come from the same kOpItems that filled the tables.
 */
#include "ReportFormFixture.h"
#include "core/base/Money.h"
#include "core/data/Datamod1.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/ReportFormClasses.h"
#include "printforms/sales/DocumentListReports.h"
#include "support/HookRestore.h"

// The open-item lists as printed: the invoice list with its payments and the statements per
// customer and object over the window's filter, the payments of the open item the window shows.

namespace
{

const bool kOpListHooksRestored = RestoreAfterEachTest(ReportEntries());

// The rows overlap on purpose of the checks: customer 10 has objects 100 and 200, while object 100
// occurs with customers 10 and 20. A statement per customer therefore picks another pair of items
// than one per object. Tests refer to the items by index, so their order in kOpItems matters.
struct OpItem {
    int id;
    const char* nr;
    int kunde;
    const char* kMatch;
    int objekt;
    const char* oMatch;
    double netto;
    double paid;
    bool settled;
    int mahnungen;
};

// Gross is net plus 19 %; open is gross less paid.
const OpItem kOpItems[] = {
    {1, "2024-0101", 10, "MEIER", 100, "LINDENHOF", 100.00, 50.00, false, 2},
    {2, "2024-0102", 10, "MEIER", 200, "BIRKENWEG", 200.00, 238.00, true, 0},
    {3, "2024-0103", 20, "SCHULZE", 100, "LINDENHOF", 50.00, 0.00, false, 0},
};

double OpGross(const OpItem& i)
{
    return RoundMoney(i.netto * 1.19);
}

// Gives the first amount after the word, or -1 without one. As no expected sum is negative, a
// missing caption cannot pass for a printed 0.00.
double AmountAfterWord(const QString& page, const QString& word)
{
    return AmountsAfterCaption(page, word).value(0, -1);
}

} // namespace

class OpenItemListTest : public ReportFormTest
{
protected:
    void SetUp() override
    {
        ReportFormTest::SetUp();
        RegisterReportFormClasses();
        setCompanyTexts({{"F_REListenKopf", "Musterdienste GmbH - Offene Posten"}});
        QList<QVariantMap> items;
        for (const OpItem& i : kOpItems) {
            const double gross = OpGross(i);
            items << QVariantMap{{"R_ID", i.id}, {"R_Nr", i.nr}, {"R_KundenNr", i.kunde},
                {"R_KMatch", i.kMatch}, {"R_ObjektNr", i.objekt}, {"R_OMatch", i.oMatch},
                {"R_DatumDruck", QDate(2024, 1, i.id)}, {"R_Netto", i.netto}, {"R_Mwst", gross - i.netto},
                {"R_Brutto", gross}, {"O_ZahlSumme", i.paid}, {"O_OffenSumme", RoundMoney(gross - i.paid)},
                {"O_Erledigt", i.settled}, {"O_Mahnungen", i.mahnungen},
                {"R_FaelligDatum", QDate(2024, 2, i.id)}, {"R_ZahlBed", "Zahlbar sofort ohne Abzug"}};
        }
        writeRows("TuloDB", "OpKopf.DB", items);
        // The payments agree with the paid sums stored in the heads: 30 + 20 = 50 for 2024-0101
        // and 238 for 2024-0102. 2024-0103 has none, which gives the payment list its empty case.
        writeRows("TuloDB", "OPZahl.db",
            {{{"OZ_ID", 1}, {"OZ_RgNo", "2024-0101"}, {"OZ_Datum", QDate(2024, 1, 20)}, {"OZ_Betrag", 30.0},
                 {"OZ_Comment", "Teilzahlung eins"}},
                {{"OZ_ID", 2}, {"OZ_RgNo", "2024-0101"}, {"OZ_Datum", QDate(2024, 1, 25)},
                    {"OZ_Betrag", 20.0}, {"OZ_Comment", "Teilzahlung zwei"}},
                {{"OZ_ID", 3}, {"OZ_RgNo", "2024-0102"}, {"OZ_Datum", QDate(2024, 1, 30)},
                    {"OZ_Betrag", 238.0}, {"OZ_Comment", "Ausgleich Birkenweg"}}});
        if (!DataModule1->TabOposten->isActive())
            DataModule1->TabOposten->open();
        DataModule1->TabOposten->refresh();
    }

    void TearDown() override
    {
        // Back to the default before the base class tears down, so that no filter left here
        // reaches the next test.
        OpFilterParams = TOpFilterParams{};
        ReportFormTest::TearDown();
    }

    void setFilter(int mode, int objektNr = 0, int kundenNr = 0)
    {
        // A case passes just the numbers its mode filters by; the remaining ones go in as 0 or an
        // empty text.
        SetOpostenFilter(*DataModule1, mode, objektNr, kundenNr, 0, 0, 0, QString());
    }

    // The open item the window shows.
    void showItem(const char* nr)
    {
        // Opened and refreshed before the search, so that it runs over the current rows. A number
        // that is not found is a fatal failure.
        Table& shown = *DataModule1->TabOposten;
        if (!shown.isActive())
            shown.open();
        shown.refresh();
        ASSERT_TRUE(shown.locate(QStringLiteral("R_Nr"), QString::fromLatin1(nr)));
    }
};

TEST_F(OpenItemListTest, InvoiceListShowsPaymentsUnderTheirItemAndSumsTheFilteredItems)
{
    // The dunning count is switched on so that the 2 of the first item really is on the page,
    // where a careless sum could pick it up.
    const QString layout = writeLayout(*CreateTQR_OpListe01(), 66001,
        [](Report& r) { r.element(QStringLiteral("R_Mahnungen"))->enabled = true; });
    struct Case {
        int mode;
        QList<int> items; // indexes into kOpItems
    };
    // In the order gross, open, paid the sums are 416.50, 128.50, 288.00 for all items, 178.50,
    // 128.50, 50.00 for the open ones and 238.00, 0.00, 238.00 for the settled one.
    const Case cases[] = {{OPFilterAll, {0, 1, 2}}, {OPFilterOpen, {0, 2}}, {OPFilterSettled, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        setFilter(c.mode);
        // No item has customer 99, yet each case expects its rows: the list follows the filter set
        // in the module and not the filter text passed here.
        PrintOpliste01Report(false, "R_KundenNr=99", "", "Januar 2024", layout);
        ASSERT_FALSE(pages.isEmpty());
        const QString text = allText();
        double gross = 0;
        double paid = 0;
        double open = 0;
        for (int i = 0; i < 3; ++i) {
            const bool listed = c.items.contains(i);
            EXPECT_EQ(text.contains(kOpItems[i].nr), listed) << kOpItems[i].nr;
            if (!listed)
                continue;
            // The gross amounts 119.00, 238.00 and 59.50 have exact binary forms, so plain
            // addition is enough for the exact comparison below.
            gross += OpGross(kOpItems[i]);
            paid += kOpItems[i].paid;
            open += RoundMoney(OpGross(kOpItems[i]) - kOpItems[i].paid);
        }
        EXPECT_TRUE(text.contains("Rechnungsliste"));
        EXPECT_TRUE(text.contains("Januar 2024"));
        EXPECT_TRUE(text.contains("Druckdatum:"));
        EXPECT_TRUE(text.contains("Musterdienste GmbH - Offene Posten"));
        // A payment must come and go with its item, so each text is expected exactly when the item
        // it belongs to is listed.
        EXPECT_EQ(text.contains("Teilzahlung eins"), c.items.contains(0));
        EXPECT_EQ(text.contains("Ausgleich Birkenweg"), c.items.contains(1));
        // The dunning count prints beside the item but adds to no sum.
        EXPECT_EQ(AmountsAfterCaption(text, "Summen"), (QList<double>{gross, open, paid}));
    }

    // The window's order: by gross amount.
    setFilter(OPFilterAll);
    // Set after the filter and before the print. By gross the order is 59.50, 119.00, 238.00,
    // which puts 2024-0103 first although it was written last.
    DataModule1->TabOposten->setIndexName(QStringLiteral("R_IBrutto"));
    PrintOpliste01Report(false, "", "", "", layout);
    const QString byGross = allText();
    EXPECT_LT(byGross.indexOf("2024-0103"), byGross.indexOf("2024-0101"));
    EXPECT_LT(byGross.indexOf("2024-0101"), byGross.indexOf("2024-0102"));

    // A title of the caller replaces the design's.
    setFilter(OPFilterAll);
    PrintOpliste01Report(true, "", "Offene Rechnungen Meier", "", layout);
    EXPECT_TRUE(allText().contains("Offene Rechnungen Meier"));
    EXPECT_TRUE(lastPreview);
}

TEST_F(OpenItemListTest, StatementsPerCustomerAndObjectTotalTheFilteredItemsWhateverTheirTexts)
{
    struct Case {
        int type;
        int mode;
        int objekt;
        int kunde;
        const char* shown;
        QList<int> items;
        const char* heading; // customer or object of the shown item
    };
    // In the third case the heading comes from the shown item of MEIER, while the open filter also
    // lists the item of SCHULZE: heading and rows have different sources.
    const Case cases[] = {
        {68000, OPFilterKunde, 0, 10, "2024-0101", {0, 1}, "MEIER"},
        {69000, OPFilterObjekt, 100, 0, "2024-0103", {0, 2}, "LINDENHOF"},
        {68000, OPFilterOpen, 0, 0, "2024-0101", {0, 2}, "MEIER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.mode);
        setFilter(c.mode, c.objekt, c.kunde);
        showItem(c.shown);
        // The same page content is expected with empty and with arbitrary texts, since the filter
        // and the shown row decide it.
        for (const QString& texts : {QString(), QStringLiteral("beliebig")}) {
            if (c.type == 68000)
                PrintOpliste03Report(false, texts, texts, QString());
            else
                PrintOpliste04Report(false, texts, texts, QString());
            const QString text = allText();
            EXPECT_TRUE(text.contains("Kontoauszug"));
            // The customer statement has a column for the object, the object statement one for the
            // customer.
            EXPECT_TRUE(text.contains(c.type == 68000 ? "Objektbezeichnung" : "Kundenname"));
            EXPECT_TRUE(text.contains(c.heading));
            // Order of the printed totals: net, VAT, gross, paid, open. For customer 10 that is
            // 300.00, 57.00, 357.00, 288.00, 69.00.
            double sums[5] = {};
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(text.contains(kOpItems[i].nr), c.items.contains(i)) << kOpItems[i].nr;
                if (!c.items.contains(i))
                    continue;
                const double gross = OpGross(kOpItems[i]);
                sums[0] += kOpItems[i].netto;
                sums[1] += RoundMoney(gross - kOpItems[i].netto);
                sums[2] += gross;
                sums[3] += kOpItems[i].paid;
                sums[4] += RoundMoney(gross - kOpItems[i].paid);
            }
            EXPECT_EQ(AmountsAfterCaption(text, "Gesamtstand"),
                (QList<double>{RoundMoney(sums[0]), RoundMoney(sums[1]), RoundMoney(sums[2]),
                    RoundMoney(sums[3]), RoundMoney(sums[4])}));
        }
    }
}

TEST_F(OpenItemListTest, PaymentsOfTheShownItemWithItsStoredSums)
{
    struct Case {
        const char* nr;
        QStringList payments;
        double paid;
        double open;
    };
    // The second item has no payments, so its open amount is its full gross: 50.00 * 1.19 = 59.50.
    const Case cases[] = {
        {"2024-0101", {"Teilzahlung eins", "Teilzahlung zwei"}, 50.0, 69.0},
        {"2024-0103", {}, 0.0, 59.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nr);
        showItem(c.nr);
        PrintOpliste02Report(false, QString());
        const QString text = allText();
        EXPECT_TRUE(text.contains("Zahlungseingänge zu Rechnung"));
        EXPECT_TRUE(text.contains(c.nr));
        EXPECT_TRUE(text.contains("Zahlbar sofort ohne Abzug"));
        // Each payment text in the table is tested for presence or absence, so a payment of
        // another invoice on the page fails the test.
        for (const char* other : {"Teilzahlung eins", "Teilzahlung zwei", "Ausgleich Birkenweg"})
            EXPECT_EQ(text.contains(other), c.payments.contains(other)) << other;
        EXPECT_EQ(AmountAfterWord(text, "Summe Zahlungen"), c.paid);
        EXPECT_EQ(AmountAfterWord(text, "Offenstand"), c.open);
    }
}
