/*
 * Prints the working-time lists and checks the text that ends up in the output. The fixture writes
 * a small set of master rows into the working database, and each test adds the time records it
 * needs. For the monthly and detail lists a test creates a scratch sums table, passes its name to
 * the reports, fills it and then prints. The name of that table is state shared between the tests
 * and the reports, so it has to be set before printing and cleared afterwards. The output counter
 * keeps running within a test, which is why a second print expects 2.
 */
#include "printforms/worktime/WorkTimeReports.h"

#include "core/data/RowValues.h"
#include "platform/report/ReportDesign.h"
#include "printforms/ReportFormFixture.h"
#include "printforms/frame/ReportEntries.h"
#include "support/HookRestore.h"
#include "worktime/overview/ZeitOverview.h"

// The working-time forms printed to PDF.

namespace
{

// Initialising this constant makes the call during static initialisation, before any test runs;
// the value itself is not needed.
const bool kWorkTimeReportHooksRestored = RestoreAfterEachTest(ReportEntries());

} // namespace

// Object 1 "LINDENHOF" and employees 7 "MEIER" and 8 "SCHULZE"; kind 2 is called "Nacht".
class WorkTimeReportsTest : public ReportFormTest
{
protected:
    void SetUp() override
    {
        ReportFormTest::SetUp();
        // Repeated for every test, because the report entries are put back after each one.
        RegisterWorkTimeReports();
        writeRows(
            kTuloDB, QStringLiteral("Objekte.DB"), {{{"O_ID", 101}, {"O_Nr", 1}, {"O_Match", "LINDENHOF"}}});
        writeRows(kTuloDB, QStringLiteral("Personal.DB"),
            {{{"P_ID", 1007}, {"P_Nr", 7}, {"P_Match", "MEIER"}},
                {{"P_ID", 1008}, {"P_Nr", 8}, {"P_Match", "SCHULZE"}}});
        writeRows(kTuloDB, QStringLiteral("Kostart.DB"),
            {{{"A_ID", 1010}, {"A_Nr", 10}, {"A_Text", "Reinigungslohn"}}});
        Table kinds(kTuloDB, QStringLiteral("Zeitart.DB"));
        kinds.open();
        // Kind 2 is edited, not added, so its row must already exist once the base SetUp has run.
        // Its cost type 10 matches the A_Nr written above, which lets the time kind list print
        // "Reinigungslohn".
        kinds.locate(QStringLiteral("ZA_Type"), 2);
        kinds.edit();
        kinds.fieldByName(QStringLiteral("ZA_Kurztext"))->setValue(QStringLiteral("Nacht"));
        kinds.fieldByName(QStringLiteral("ZA_Kostart"))->setValue(10);
        kinds.post();
    }

    void TearDown() override
    {
        // The name is held outside the fixture and would otherwise carry over from one test to the
        // next.
        SetWorkTimeSumsTable(QString());
        ReportFormTest::TearDown();
    }

    // Takes the numbers, not the IDs: employee 7 is the row with P_ID 1007. The cost type is fixed
    // at 10, and db decides whether the record lands in the working data or the archive.
    static void addRecord(const QString& db, int id, const QDate& date, int pers, int obj, int kind,
        double hours, double rate, const char* text)
    {
        writeRows(db, QStringLiteral("Zeiterf.DB"),
            {{{"Z_ID", id}, {"Z_Datum", date}, {"Z_PersNr", pers}, {"Z_ObjNr", obj}, {"Z_Art", kind},
                {"Z_Stunden", hours}, {"Z_EkPreis", rate}, {"Z_Kostart", 10}, {"Z_Text", text}}});
    }
};

TEST_F(WorkTimeReportsTest, MonthlyListsPrintEveryRowAndTheirSums)
{
    // 2.5 hours at 40 give 100.00 and 1.5 hours at 30 give 45.00; the hours add up to 4.00.
    addRecord(kTuloDB, 1, QDate(2008, 3, 3), 7, 1, 1, 2.5, 40, "Treppe");
    addRecord(kTuloDB, 2, QDate(2008, 3, 4), 8, 1, 2, 1.5, 30, "Fenster");
    ZeitsumOScratch scratch;
    SetWorkTimeSumsTable(scratch.name());
    BuildZeitOverviewList(ZeitOverviewEntity::Personal, scratch.name(), 2008, 3, kTuloDB);

    PrintZeitsumPMReport(QStringLiteral("Monat 3/2008"), false, QString());
    ASSERT_EQ(outputs, 1);
    const QString text = allText();
    for (const char* expected : {"Personal-Zeiten", "Monat 3/2008", "PersNr.", "Mitarbeiter", "MEIER",
             "SCHULZE", "Nacht", "Gesamtsummen", "2,50 Std", "1,50 Std", "4.00 Std", "Seite"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The kind without a changed text keeps the design caption only where the table has none.
    EXPECT_TRUE(text.contains(QStringLiteral("Normal")));
    EXPECT_FALSE(text.contains(QStringLiteral("Überstd 25%")));
    // Money sums: 100.00 + 45.00.
    EXPECT_TRUE(text.contains(QStringLiteral("145,00"))) << text.toStdString();

    // An empty table prints headings and zero sums.
    {
        // The inner scope destroys this Table before the next report prints from the same data.
        Table sums(kTuloDB, scratch.name());
        sums.open();
        sums.emptyTable();
    }
    PrintZeitsumOMReport(QStringLiteral("Monat 4/2008"), true, QString());
    ASSERT_EQ(outputs, 2);
    EXPECT_TRUE(lastPreview);
    EXPECT_TRUE(allText().contains(QStringLiteral("Objekt-Zeiten")));
    // Summed hours are expected with a point, while the hours of single rows above use a comma.
    EXPECT_TRUE(allText().contains(QStringLiteral("0.00 Std")));
}

TEST_F(WorkTimeReportsTest, DetailListReadsTheArchiveAndLooksUpInTheWorkingData)
{
    // Both records match the filters used below, so only the text shows which database a list was
    // read from.
    addRecord(QStringLiteral("AblageDB"), 1, QDate(2008, 3, 3), 7, 1, 2, 2.5, 40, "Archivtreppe");
    addRecord(kTuloDB, 2, QDate(2008, 3, 4), 7, 1, 1, 1.5, 40, "Arbeitstreppe");
    ZeitsumOScratch scratch;
    SetWorkTimeSumsTable(scratch.name());
    ZeitSums sums;
    // The 2.5 hours match the archived record of kind 2 and are entered in slot 0 too.
    sums.std[2] = sums.std[0] = 2.5;
    StoreShownTotals(scratch.name(), 1, 2008, 3, sums);

    const QString filter = QStringLiteral("Z_ObjNr=1 AND ") + ZeitOverviewMonthFilter(2008, 3);
    // The first true selects the archive. Names such as "MEIER" and "Nacht" were written only to
    // the working data, so finding them proves that lookups go there.
    PrintZeitsumODReport(QStringLiteral("Monat 3/2008"), filter, QStringLiteral("1"),
        QStringLiteral("LINDENHOF"), true, false, QString());
    ASSERT_EQ(outputs, 1);
    const QString text = allText();
    for (const char* expected : {"Objekt-Arbeitszeiten", "Monat 3/2008", "Archivtreppe", "MEIER", "Nacht",
             "Reinigungslohn", "2,50 Std", "Ende der Liste"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Arbeitstreppe")));

    PrintZeitSumPDReport(QStringLiteral("Monat 3/2008"),
        QStringLiteral("Z_PersNr=7 AND ") + ZeitOverviewMonthFilter(2008, 3), QStringLiteral("7"),
        QStringLiteral("MEIER"), false, false, QString());
    ASSERT_EQ(outputs, 2);
    EXPECT_TRUE(allText().contains(QStringLiteral("PersonalArbeitszeiten")));
    EXPECT_TRUE(allText().contains(QStringLiteral("Arbeitstreppe")));
    EXPECT_TRUE(allText().contains(QStringLiteral("LINDENHOF")));
    // The record does carry cost type 10, so its absence shows that this call leaves the cost type
    // text out.
    EXPECT_FALSE(allText().contains(QStringLiteral("Reinigungslohn")));
}

TEST_F(WorkTimeReportsTest, TimeKindListShowsFactorsAndCostTypes)
{
    // No time records or sums table are needed here, as the list is printed from the master rows
    // alone.
    PrintZeitart01Report(false, QString());
    ASSERT_EQ(outputs, 1);
    const QString text = allText();
    for (const char* expected : {"Arbeitszeit-Arten", "Zuschlagsfaktor", "Überstunden 50 %", "1,50", "2,00",
             "Nacht", "Reinigungslohn", "Ende der Liste"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}
