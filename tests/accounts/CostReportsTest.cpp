/*
 * Prints the reports through their entry functions and checks the text that reaches the output.
 * The fixture registers the reports and books three cost sums for March 2026; the expected totals
 * are worked out from those three bookings. Two tests write a layout first and hand it to the
 * print call, while the others print without one. The calendar test adds a row of its own and
 * looks at the order of the printed text.
 */
#include "printforms/accounts/CostReports.h"

#include "core/base/PackedDate.h"
#include "core/documents/DataToolKosten.h"
#include "printforms/ReportFormFixture.h"
#include "printforms/frame/ReportEntries.h"
#include "support/HookRestore.h"

// The cost-sum lists as printed (per cost type with its objects, per object with its cost types) and
// the billing calendars.

namespace
{

// Initialised for the effect of the call during static initialisation, before the tests run;
// nothing reads the value.
const bool kCostReportHooksRestored = RestoreAfterEachTest(ReportEntries());

} // namespace

// Material (10) and no cost type (0) on object 1 (id 101, "LINDENHOF") and material on the main store
// in March 2026.
class KostSumReportTest : public ReportFormTest
{
protected:
    void SetUp() override
    {
        ReportFormTest::SetUp();
        RegisterCostReports();
        addRow(QStringLiteral("Kostart.DB"),
            {{"A_ID", 1010}, {"A_Nr", 10}, {"A_Text", "Material"}, {"A_RubrikNr", 0}});
        addRow(QStringLiteral("Objekte.DB"), {{"O_ID", 101}, {"O_Nr", 1}, {"O_Match", "LINDENHOF"}});
        const TDateTime march = DateValueFromDate(QDate(2026, 3, 5));
        // The last three amounts are additions, stock and revenues. The period costs are additions
        // less stock, here 100 - 30 = 70, and the balance is revenues less period costs, here 120
        // - 70 = 50.
        BookKostSum(dm(), 101, 10, march, 100, 30, 120);
        BookKostSum(dm(), 101, 0, march, 5, 0, 0);
        // Object id 0 is the main store, printed as "Hauptlager". Its 20.00 raises the additions
        // of Material to 120.00 but does not touch the sums of object 1.
        BookKostSum(dm(), 0, 10, march, 20, 0, 0);
    }
};

TEST_F(KostSumReportTest, CostTypeListPrintsEachCostTypeWithItsObjects)
{
    const QString layout = writeLayout(*CreateTQRKostSumK1(), 58001, [](Report& r) {
        show(r,
            {QStringLiteral("L_Zeitbereich"), QStringLiteral("K_ObjektName"), QStringLiteral("K_Periode")});
    });
    // The filter has to let cost type 0 through, otherwise the group "ohne Kostenzuordnung" would
    // be missing.
    PrintKostsumK1Report(QStringLiteral("K_Jahr=2026 AND K_Monat=3 AND K_Kostart>=0"),
        QStringLiteral("13.12.2026"), QStringLiteral("Monat 3/2026"), false, layout);
    ASSERT_EQ(outputs, 1);
    const QString text = allText();
    EXPECT_TRUE(text.contains(QStringLiteral("Kostenarten-Übersicht")));
    EXPECT_TRUE(text.contains(QStringLiteral("13.12.2026")));
    EXPECT_TRUE(text.contains(QStringLiteral("Monat 3/2026")));
    EXPECT_TRUE(text.contains(QStringLiteral("ohne Kostenzuordnung")));
    EXPECT_TRUE(text.contains(QStringLiteral("Material")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hauptlager")));
    EXPECT_TRUE(text.contains(QStringLiteral("LINDENHOF")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ende der Liste")));
    // Material: additions 120.00, period costs 90.00, revenues 120.00, balance 30.00.
    EXPECT_EQ(
        AmountsAfterCaption(text, QStringLiteral("Material")), (QList<double>{120.0, 90.0, 120.0, 30.0}));
    // Object 1's period costs under each cost type: 5.00 without, 70.00 of material.
    EXPECT_EQ(AmountsAfterCaption(text, QStringLiteral("LINDENHOF")), (QList<double>{5.0}));
    // LINDENHOF is printed under both cost types, and a search of the whole text stops at the one
    // without a cost type. Cutting the text at "Material" makes the second search find the 70.00.
    const QString material = text.mid(text.indexOf(QStringLiteral("Material")));
    EXPECT_EQ(AmountsAfterCaption(material, QStringLiteral("LINDENHOF")), (QList<double>{70.0}));
}

TEST_F(KostSumReportTest, ObjectListPrintsEachObjectWithItsCostTypes)
{
    const QString layout = writeLayout(*CreateTQRKostSumO1(), 59001, [](Report& r) {
        show(r, {QStringLiteral("K_Objektname"), QStringLiteral("K_KostartName")});
    });
    PrintKostSumO1Report(QStringLiteral("K_Jahr=2026 AND K_Monat=3 AND K_ObjektID>=0"),
        QStringLiteral("13.12.2026"), QStringLiteral("Monat 3/2026"), true, layout);
    ASSERT_EQ(outputs, 1);
    // The true passed to the print call must arrive at the output as a preview.
    EXPECT_TRUE(lastPreview);
    const QString text = allText();
    EXPECT_TRUE(text.contains(QStringLiteral("Objekt-Kosten")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hauptlager")));
    EXPECT_TRUE(text.contains(QStringLiteral("ohne Kostenzuordnung")));
    // Object 1: additions 105.00, period costs 75.00, revenues 120.00, balance 45.00.
    EXPECT_EQ(
        AmountsAfterCaption(text, QStringLiteral("LINDENHOF")), (QList<double>{105.0, 75.0, 120.0, 45.0}));
}

TEST_F(KostSumReportTest, AnEmptyPeriodPrintsTheFrame)
{
    // April has no bookings, yet one page with the closing line is expected rather than no output
    // at all.
    PrintKostsumK1Report(QStringLiteral("K_Jahr=2026 AND K_Monat=4 AND K_Kostart>=0"),
        QStringLiteral("13.12.2026"), QStringLiteral("Monat 4/2026"), false, QString());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(allText().contains(QStringLiteral("Ende der Liste")));
    EXPECT_FALSE(allText().contains(QStringLiteral("Material")));
}

TEST_F(KostSumReportTest, BillingCalendarsPrintInStoredOrderWithTheirPeriods)
{
    // A calendar stored last with the lowest number, without periods.
    addRow(QStringLiteral("IvDefH.DB"), {{"I_ID", 9}, {"I_DefNo", 0}, {"I_Comment", "Zuletzt angelegt"}});
    // The added calendar has number 0 and would come first if the list were sorted by number.
    // Printed after the others, it shows that the stored order is kept.
    PrintRgintervReport(false, QString());
    ASSERT_EQ(outputs, 1);
    const QString text = allText();
    EXPECT_TRUE(text.contains(QStringLiteral("Rechnungs-Termine")));
    EXPECT_TRUE(text.contains(TodayText()));
    const qsizetype first = text.indexOf(QStringLiteral("rückwirkend monatlich"));
    const qsizetype last = text.indexOf(QStringLiteral("Zuletzt angelegt"));
    // indexOf gives -1 for missing text, and the comparison below would then pass although the
    // first calendar was never printed.
    ASSERT_GE(first, 0);
    EXPECT_GT(last, first);
    // Calendar 1's first period: billed 31.01.2002, made 26.01.2002, January 2002.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("1\\s+31\\.01\\.2002\\s+26\\.01\\.2002\\s+"
                                                                "01\\.01\\.2002\\s+31\\.01\\.2002"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ende der Liste")));
}
