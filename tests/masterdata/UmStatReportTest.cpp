/*
 * Fills a result table for March 2024, prints the turnover list from it and compares the page text
 * with amounts worked out by hand. The tests either print through a short helper or click the
 * window's preview button, which puts the choice of a layout in between. The base fixture supplies
 * the number of outputs, their text and the preview state; a hook adds the colour of the gross
 * sum. A result table is dropped with its owner object, so printing has to happen within that
 * object's scope.
 */
#include "UmStatFixture.h"
#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "masterdata/statistics/UmStatForm.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/masterdata/QRUmsStat.h"
#include "printforms/registry/SelForm.h"
#include "support/ModalScript.h"

#include <QPushButton>

// The turnover statistics list as printed from a result table: its rows, the signed sums and
// the positive sums of the supplier list.

class UmStatReportTest : public UmStatFixture
{
protected:
    void SetUp() override
    {
        UmStatFixture::SetUp();
        RegisterUmsStatReport();
        // The page text carries no colour, so it is taken from the report element at each output.
        // The member keeps the colour of the latest print.
        onOutput = [this](Report& report) { grossColour = report.element("L_SummeBrutto")->font.color; };
    }

    void print(const QString& table, UmStatGrouping grouping, const QString& key, const QString& name,
        bool allPositive)
    {
        // The index name follows from the grouping, so callers pass the grouping the table was
        // filled with. An empty key leaves the rows unrestricted.
        PrintUmsatzStatReport(table, UmStatIndexName(grouping), key, name, "01.03.2024", "31.03.2024",
            QString(), allPositive, true);
    }

    // The amount texts of the sum line, in print order.
    QString sumLine() const
    {
        // simplified() folds the blanks between the print columns to single ones, which is the
        // form amounts() builds. Without a line holding "Summen" the result is empty and matches
        // no expected text.
        for (const QString& line : allText().split('\n'))
            if (line.contains("Summen"))
                return line.simplified();
        return {};
    }

    static QString amounts(std::initializer_list<double> values)
    {
        QStringList texts;
        for (double v : values)
            texts << MoneyToStr(1, v);
        return texts.join(' ');
    }

    TColor grossColour = clBlack;
};

TEST_F(UmStatReportTest, EveryRowWithSignedSumsWhenNoKeyIsGiven)
{
    UmStatResultTable result;
    FillUmStatTable(result.name(), UmStatGrouping::Gesamt, march1(), march31(), {0, 2, 3});
    print(result.name(), UmStatGrouping::Gesamt, QString(), "Alle Kunden/Objekte", false);
    ASSERT_EQ(outputs, 1);
    EXPECT_TRUE(lastPreview);
    const QString text = allText();
    for (const char* nr : {"R-100", "R-103", "G-200", "R-110", "G-210", "G-201", "E-310", "E-300", "E-311"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(nr))) << nr;
    EXPECT_FALSE(text.contains("R-102"));
    EXPECT_TRUE(text.contains("Alle Kunden/Objekte"));
    EXPECT_TRUE(text.contains("01.03.2024"));
    EXPECT_TRUE(text.contains("31.03.2024"));
    EXPECT_TRUE(text.contains(TodayText()));
    // Lines print the stored amounts: the credit note's 23,80 without a sign.
    EXPECT_TRUE(text.contains(MoneyToStr(1, 23.80)));
    EXPECT_FALSE(text.contains(MoneyToStr(1, -23.80)));
    // Net, VAT and gross: 156.99 + 33.62 = 190.61. The gross is 145.20 + 226.10 - 159.50 - 20 -
    // 1.19, so credit notes and incoming invoices count negative here, although the credit note's
    // own line prints unsigned.
    EXPECT_EQ(sumLine(), "Summen " + amounts({156.99, 33.62, 190.61}));
    EXPECT_EQ(grossColour, clBlack);
}

TEST_F(UmStatReportTest, KeyRestrictsTheRowsAndThePositiveFlagTurnsTheSums)
{
    UmStatResultTable result;
    // The supplier grouping takes incoming invoices whatever kinds are passed, so the empty set
    // still gives rows.
    FillUmStatTable(result.name(), UmStatGrouping::Lieferanten, march1(), march31(), {});
    struct SignCase {
        bool allPositive;
        double net, vat, gross;
        TColor colour;
    };
    // 134.03 + 25.47 = 159.50 in both rounds; only the sign and, with it, the colour of the gross
    // sum differ. Both print the same filled table, so the flag acts on the printed sums and not
    // on the stored rows.
    const SignCase cases[]
        = {{true, 134.03, 25.47, 159.50, clBlack}, {false, -134.03, -25.47, -159.50, clRed}};
    for (const SignCase& c : cases) {
        SCOPED_TRACE(c.allPositive);
        print(result.name(), UmStatGrouping::Lieferanten, "50", "Reinigungsbedarf AG", c.allPositive);
        const QString text = allText();
        EXPECT_TRUE(text.contains("E-310"));
        EXPECT_TRUE(text.contains("E-300"));
        EXPECT_FALSE(text.contains("E-311")); // supplier 51
        EXPECT_TRUE(text.contains("Reinigungsbedarf AG"));
        EXPECT_EQ(sumLine(), "Summen " + amounts({c.net, c.vat, c.gross}));
        EXPECT_EQ(grossColour, c.colour);
    }
}

TEST_F(UmStatReportTest, EmptyTablePrintsZeroSums)
{
    UmStatResultTable result;
    // The table exists but was never filled; a report without rows must still come out, with its
    // sum line.
    print(result.name(), UmStatGrouping::Objekte, "0", "Haus Am Markt", false);
    ASSERT_EQ(outputs, 1);
    EXPECT_EQ(sumLine(), "Summen " + amounts({0, 0, 0}));
}

TEST_F(UmStatReportTest, WindowPrintsTheChosenVariantWithItsKeyAndRange)
{
    // The preview button lets the user choose among stored layouts, so one has to exist first: the
    // layout itself and a definition row that names it.
    TQR_UmsStat design;
    writeLayout(design, 47001);
    writeRows("TuloDB", "QrFrmDef.DB",
        {{{"QF_ID", 47001}, {"Q_FormType", 47000}, {"Q_Protect", false}, {"Q_Filename", "ORM47001.QFD"},
            {"Q_Comment", "Umsatzliste"}}});
    TF_UmStat form(UmStatGrouping::Lieferanten);
    form.show();
    form.setStatRange(march1(), march31());

    // A cancelled choice prints nothing.
    ModalScript cancel({[](QWidget* modal) { static_cast<TF_SelForm*>(modal)->CancelBtn->click(); }});
    // click() returns only when the modal choice has been answered, so the script that does this
    // is set up before it.
    form.sbtnPreview->click();
    EXPECT_EQ(outputs, 0);

    ModalScript choose({[](QWidget* modal) { static_cast<TF_SelForm*>(modal)->OKBtn->click(); }});
    form.sbtnPreview->click();
    // One output in total, as the cancelled attempt added none. The key and the name come from the
    // window's current supplier, 50.
    ASSERT_EQ(outputs, 1);
    EXPECT_TRUE(lastPreview);
    const QString text = allText();
    EXPECT_TRUE(text.contains("Reinigungsbedarf AG"));
    EXPECT_TRUE(text.contains("01.03.2024"));
    EXPECT_TRUE(text.contains("E-310"));
    EXPECT_FALSE(text.contains("E-311"));
    // The supplier list prints its sums positive, while the window's sum is negative.
    EXPECT_EQ(sumLine(), "Summen " + amounts({134.03, 25.47, 159.50}));
}

// A customer's and an object's name of 18 capitals fill their columns, up to the number column
// beside each: they print whole.
TEST_F(UmStatReportTest, NamesThatFillTheirColumnsPrintWhole)
{
    // The March date and kind 0 bring this row into the fill below, which takes invoices only.
    QVariantMap row = doc(9, "R-120", 10, 100, QDate(2024, 3, 7), 10, 1.90, 0);
    // insert() replaces a value the map already has under that field name. The object name reaches
    // its 18 characters with the blank included.
    row.insert("R_KMatch", QStringLiteral("GEBAEUDEREINIGUNGS"));
    row.insert("R_OMatch", QStringLiteral("WOHNHAUS LINDENSTR"));
    writeRows("TuloDB", "raliste.db", {row});
    UmStatResultTable result;
    FillUmStatTable(result.name(), UmStatGrouping::Gesamt, march1(), march31(), {0});
    print(result.name(), UmStatGrouping::Gesamt, QString(), "Alle Kunden/Objekte", false);
    ASSERT_EQ(outputs, 1);
    const QString text = allText();
    // A clipped name would no longer be found as a whole, so contains() notices even one lost
    // character. The page text goes into the failure message.
    for (const char* name : {"GEBAEUDEREINIGUNGS", "WOHNHAUS LINDENSTR"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(name))) << name << "\n" << text.toStdString();
}
