// The month sheets of the monthly tour plan: day cells coloured by weekday, month length and state
// letter; the sheets printed from the plan's rows through a temporary table that never stays.
#include "planning/monplan/MonTourPrint.h"

#include "MonTourFixture.h"
#include "planning/monplan/MonTourModel.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/planning/MonPlanReports.h"
#include "printforms/registry/SelForm.h"
#include "support/ModalScript.h"
#include "support/PdfText.h"

#include <QPushButton>

namespace
{

// Wraps the QColor conversion so that expected colours compare as TColor, the type of
// MonPlanDayCell's background.
TColor Rgb(int r, int g, int b)
{
    return QColorToColor(QColor(r, g, b));
}

TEST(MonPlanDayCell, PrintsAndColoursEachDay)
{
    const TColor grey = Rgb(160, 160, 160);
    const TColor weekend = Rgb(215, 228, 253);
    const TColor yellow = Rgb(255, 255, 0);
    // The value is a number held as text, and letters decides how it is read. As a count, "3"
    // prints as 3 on yellow. As a character code, 82 prints as R on red and 32, the blank, as a
    // dash. Code 0 is not turned into a letter and stays "0". A count above zero turns even the
    // Saturday yellow, while X on the 2nd keeps the weekend colour.
    struct Case {
        // Day 30 lies past the end of February, so its cell is expected in grey.
        int day;
        const char* value;
        bool letters;
        const char* text;
        TColor background;
    };
    // February 2030: the 2nd is a Saturday, the month has 28 days.
    const Case cases[] = {
        {4, "0", false, "-", clWhite},
        {4, "3", false, "3", yellow},
        {2, "0", false, "-", weekend},
        {2, "90", false, "90", yellow},
        {30, "0", false, "-", grey},
        {4, "82", true, "R", Rgb(255, 0, 0)},
        {4, "65", true, "A", Rgb(255, 167, 79)},
        {4, "69", true, "E", Rgb(0, 255, 0)},
        {4, "86", true, "V", yellow},
        {2, "88", true, "X", weekend},
        {2, "32", true, "-", weekend},
        {4, "0", true, "0", clWhite},
    };
    for (const Case& c : cases) {
        const MonPlanDayCell cell = MonPlanDayCellOf(2030, 2, c.day, QString::fromLatin1(c.value), c.letters);
        EXPECT_EQ(cell.text, QString::fromLatin1(c.text)) << c.day << " " << c.value;
        EXPECT_EQ(cell.background, c.background) << c.day << " " << c.value;
    }
}

class MonTourPrintTest : public MonTourFixture
{
protected:
    void SetUp() override
    {
        MonTourFixture::SetUp();
        addObject(1, 1, 10, QTime(8, 0), QTime(9, 0));
        addActivity({1, 1, 10, 100, 0, 1});
        addActivity({2, 2, 10, 100, 2});
        createModule();
        // Output goes to a PDF in the test's home directory instead of a preview or printer. Each
        // report overwrites text, so checks see only the latest one, while outputs keeps counting.
        previous_ = SetReportOutputHandler([this](Report& report, bool) {
            const QString pdf = home.file(QStringLiteral("montour.pdf"));
            report.exportToPdf(pdf);
            text = PdfPages(pdf).join(QString());
            ++outputs;
        });
    }
    void TearDown() override
    {
        // The handler captures this, so it has to be taken out before the fixture goes away.
        SetReportOutputHandler(previous_);
        MonTourFixture::TearDown();
    }

    static QStringList tempTables()
    {
        return Session::instance()
            .database(QStringLiteral("TuloDB"))
            ->tableNames()
            .filter(QStringLiteral("Tmppr"));
    }

    // Takes over the report only to write its layout to a file; the returned path is what the Run
    // functions print from. It uses EXPECT_TRUE because ASSERT_TRUE needs a function that returns
    // void.
    QString layout(std::unique_ptr<Report> report, const QString& name)
    {
        const QString file = home.file(name);
        EXPECT_TRUE(SaveFormLayoutFile(file, LayoutDocumentOf(*report)));
        return file;
    }

    QString text;
    int outputs = 0;
    ReportOutputHandler previous_;
};

TEST_F(MonTourPrintTest, EachSheetPrintsItsRowsAndHeadings)
{
    MonTourMonth month(kYear, kMonth);
    month.loadTours();
    month.loadObjects(1);
    month.loadTaetig(1, 10);
    {
        // The block ends the table's life right after printing, which the check for leftover
        // tables at the end relies on.
        MonTourPrintTable table(month.tours(), false);
        RunTglMonReport(kYear, kMonth, table.name(), true, layout(CreateTQRMonList(), "l.QFD"));
    }
    for (const char* part :
        {"Tourenplan für", "3/2030", "Tour-Nr.", "Tour-Bezeichnung", "Nord", "Süd", "Ende der Liste", "31"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // The loop above has checked that both names are present, so a -1 from indexOf cannot pass as
    // the right order.
    EXPECT_LT(text.indexOf("Nord"), text.indexOf(QString::fromUtf8("Süd")));
    {
        MonTourPrintTable table(month.objects(), false);
        RunMonObjReport(kYear, kMonth, "1 : Nord", table.name(), true, layout(CreateTQRMonObj(), "o.QFD"));
    }
    // The 60 is the visit from 8:00 to 9:00 in minutes.
    for (const char* part : {"Objektplan für Tour", "1 : Nord", "Haus A", "Obj-Nr.", "60"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    {
        // Passing true stores the state letters as character codes, the form from which the day
        // cells print letters.
        MonTourPrintTable table(month.taetig(), true);
        RunMonTaetigReport(kYear, kMonth, "1 : Nord", "10 : Haus A", table.name(), true,
            layout(CreateTQRMonTaetig(), "t.QFD"));
    }
    for (const char* part : {"Tätigkeitenplan", "10 : Haus A", "Text 100", "R", "A", "Tätig-Nr."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    EXPECT_EQ(outputs, 3);
    EXPECT_TRUE(tempTables().isEmpty());
}

TEST_F(MonTourPrintTest, TheTableCutsLongNamesAndAnEmptySheetPrintsItsFrame)
{
    MonTourRow row;
    row.nr = 5;
    row.name = QString(50, QLatin1Char('x'));
    // Days without an entry hold a blank, which is why P_F04 is expected to be 32. The O at index
    // 3 arrives in P_F03 as 79.
    row.letters.fill(QLatin1Char(' '));
    row.letters[3] = QLatin1Char('O');
    QString name;
    {
        MonTourPrintTable table({row}, true);
        // Kept outside the block so the table can be looked for by name once its owner is gone.
        name = table.name();
        // Declared after the print table and therefore destroyed before it, so this reader has let
        // go when the temporary table is removed.
        Table t(MandantDataPath, name);
        t.setIndexName(QStringLiteral("Sort"));
        t.open();
        ASSERT_EQ(t.recordCount(), 1);
        EXPECT_EQ(RowValue::Str(t, "P_TourName"), QString(40, QLatin1Char('x')));
        EXPECT_EQ(RowValue::Int(t, "P_F03"), 79);
        EXPECT_EQ(RowValue::Int(t, "P_F04"), 32);
        // The row's nr is 5, so P_ID is not taken from it.
        EXPECT_EQ(RowValue::Int(t, "P_ID"), 0);
    }
    EXPECT_FALSE(tempTables().contains(name, Qt::CaseInsensitive));

    MonTourPrintTable empty({}, true);
    RunMonTaetigReport(
        kYear, kMonth, "1 : Nord", "20 : Haus B", empty.name(), true, layout(CreateTQRMonTaetig(), "t.QFD"));
    EXPECT_TRUE(text.contains("Ende der Liste"));
    EXPECT_TRUE(text.contains("20 : Haus B"));
}

TEST_F(MonTourPrintTest, ACancelledChoiceLeavesNoTableBehind)
{
    addRow(QStringLiteral("QrFrmDef.DB"),
        {{"QF_ID", 73001}, {"Q_FormType", 73000}, {"Q_SelectGroup", 73000}, {"Q_Protect", false},
            {"Q_Filename", "ORM73001.QFD"}, {"Q_Comment", "Monatsliste"}});
    MonTourMonth month(kYear, kMonth);
    month.loadTours();
    // The print call blocks in the modal choice, so the script that cancels it must be in place
    // first.
    ModalScript script{[](QWidget* modal) {
        auto* choice = qobject_cast<TF_SelForm*>(modal);
        ASSERT_NE(choice, nullptr);
        choice->CancelBtn->click();
    }};
    PrintMonTourSheet(MonTourSheet::Tours, month, month.tours(), {}, {}, true, 0, 0);
    // Shows that the choice really opened; without this, zero outputs would also fit a call that
    // did nothing.
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(outputs, 0);
    EXPECT_TRUE(tempTables().isEmpty());
}

} // namespace
