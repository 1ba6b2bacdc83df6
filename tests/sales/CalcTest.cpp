// The quotation calculation sheet: the line and total figures of the quotation tables' rules, the
// interval table, the window and the two calculation print forms.
#include "core/base/Money.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "core/startup/Hooks.h"
#include "datamodule/RulesDocLineFixture.h"
#include "platform/report/ReportDesign.h"
#include "platform/report/ReportMetrics.h"
#include "platform/report/ReportPage.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/sales/CalcReports.h"
#include "sales/quotations/CalcForm.h"
#include "sales/quotations/CalcSheetRules.h"
#include "sales/quotations/CalcWiring.h"
#include "support/ModalScript.h"
#include "support/PdfText.h"
#include "support/TempDir.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

// One row of the figure table, inputs first. The letters name the terms of the expected results: P
// = B × (1 + A ÷ 100) × E ÷ R, with E or R below 1 counted as 1. Cost and minutes follow the same
// path without the markup.
struct FigureCase {
    const char* name;
    double markup; // A
    int instalments; // R
    int interval; // S_Intervall
    double basisVk; // B
    double menge; // M
    double kosten; // K
    double minuten; // T
    // The stored count, which is 0 for an interval the table lacks, although the prices are then
    // worked out with one execution.
    int einsaetze; // expected E
    double ePreis; // expected P
    // The "intervall" figures are per instalment (unit figure × M), the "gesamt" figures per year
    // (the same × R). The members are filled by position in the test's table, so reordering them
    // shifts the expectations without a compile error.
    double intervallPreis, gesamtPreis, intervallKosten, gesamtKosten, intervallZeit, gesamtZeit;
};

} // namespace

// Lines and headers go through the shared tables of dm(), so that the field rules fire as they do
// on the sheet; results are mostly read back from storage. Tests that print call printToPdf first
// and then look at the collected page texts.
class CalcTest : public RulesDocLineFixture
{
protected:
    // The base fixture comes first because dm() is used right after it. The interval table has to
    // be open before a line is entered, as the executions per year come from it.
    void SetUp() override
    {
        RulesDocLineFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        dm().TabCalcIV->open();
        RegisterCalcHooks();
    }

    // Undoes the process-wide settings before the base fixture goes: the output handler captures
    // this fixture and must not outlive it, and the hooks would otherwise stay registered for
    // later tests.
    void TearDown() override
    {
        SetReportOutputHandler(previousOutput_);
        AppHooks().sales.ShowCalcForm.reset();
        ReportEntries().PrintKalk01Report.reset();
        ReportEntries().PrintKalk02Report.reset();
        qunsetenv("VERIMO_WINDIR");
        RulesDocLineFixture::TearDown();
    }

    // A quotation of object 12 with markup and instalments; its R_ID.
    int newQuotation(double markup, int instalments)
    {
        Table* header = dm().TabAngKopf;
        const int id = newHeader(header, 12);
        header->edit();
        header->fieldByName("R_CalcAufschlag")->setAsFloat(markup);
        // The rules get at least 1 here, even when the caller asks for 0; the smaller value is
        // written afterwards, past them.
        header->fieldByName("R_CalcRaten")->setAsInteger(std::max(instalments, 1));
        header->post();
        if (instalments < 1) {
            // Stored by an older version: the field's lower limit keeps the sheet from entering it.
            Table t(MandantDataPath, QStringLiteral("Angkopf.DB"));
            t.open();
            // EXPECT instead of ASSERT, because an ASSERT macro returns without a value and so
            // cannot stand in a function that returns int.
            EXPECT_TRUE(t.locate(QStringLiteral("R_ID"), id));
            t.edit();
            t.fieldByName("R_CalcRaten")->setAsInteger(instalments);
            t.post();
            // The shared header table still holds the row with one instalment. It is read again
            // and set back onto this quotation, so that the lines added next are calculated with
            // the 0.
            header->refresh();
            EXPECT_TRUE(header->locate("R_ID", id));
        }
        return id;
    }

    // A line entered as on the sheet: cost, minutes, quantity, interval, then the base price; the
    // kind last (its rule posts the line and rebuilds the totals).
    int calcLine(
        int interval, double basisVk, double menge, double kosten = 0, double minuten = 0, int kind = 0)
    {
        // A normal kind is not written at all, so the rule of S_PosArt stays out of the plain
        // cases. The result is the S_ID by which the tests look the line up later.
        return addLine(dm().TabAngSatz, [&](Table& t) {
            t.fieldByName("S_BasisPreis")->setAsFloat(kosten);
            t.fieldByName("S_BasisMinuten")->setAsFloat(minuten);
            t.fieldByName("S_Menge")->setAsFloat(menge);
            t.fieldByName("S_Intervall")->setAsInteger(interval);
            t.fieldByName("S_BasisVkpreis")->setAsFloat(basisVk);
            if (kind != PosArtNormal)
                t.fieldByName("S_PosArt")->setAsInteger(kind);
        });
    }

    // Finds the line by its S_ID in storage, wherever the shared line table stands at the moment.
    // A null value reads as 0 here.
    static double line(int id, const char* field)
    {
        return stored("AngSatz.DB", "S_ID", id, QString::fromLatin1(field)).toDouble();
    }
    // Reads the current row of the shared header table, including values that are set but not yet
    // posted; the table must therefore stand on the quotation under test.
    double head(const char* field)
    {
        return dm().TabAngKopf->fieldByName(QString::fromLatin1(field))->asFloat();
    }

    // Both calculation forms print to PDF files whose page texts gather in `printed`.
    void printToPdf()
    {
        // To be called once per test: a second call would save this fixture's own handler as the
        // previous one, and TearDown would put that back.
        RegisterCalcReports();
        int n = 0;
        // The order of the list decides the form number: the first design is saved as 39001, the
        // second as 39501. The print functions need these layout files in place before they run.
        for (auto create : {&CreateTQRKalk01, &CreateTQRKalk02}) {
            const std::unique_ptr<Report> design = create();
            EXPECT_TRUE(SaveFormLayoutFile(PrintFormPath(n == 0 ? 39001 : 39501), LayoutDocumentOf(*design)));
            ++n;
        }
        // Replaces the real output for print and preview alike, since the flag is ignored. The
        // running number keeps a second print in the same test from overwriting the first file,
        // and the texts are appended, one entry per page.
        previousOutput_ = SetReportOutputHandler([this](Report& report, bool) {
            const QString file = pdfDir.file(QStringLiteral("kalk%1.pdf").arg(++outputs));
            report.exportToPdf(file);
            printed << PdfPages(file);
        });
    }

    // Stands in as the Windows directory through the environment variable set in SetUp, which
    // keeps the test away from the directory of the machine.
    TempDir windir;
    TempDir pdfDir;
    // Grows with each print; a test that prints twice clears it in between.
    QStringList printed;
    int outputs = 0;

private:
    // Filled by printToPdf. In a test that does not print it is still default-constructed, and
    // that is what TearDown then installs.
    ReportOutputHandler previousOutput_;
};

TEST_F(CalcTest, LineAndQuotationFiguresFollowMarkupInstalmentsAndInterval)
{
    // The last row traced: 80 × 1.25 × 4 ÷ 4 gives the unit price 100, times quantity 2 is 200 per
    // instalment, times 4 instalments 800 a year. Cost takes no markup: 30 × 4 ÷ 4 × 2 = 60, and
    // 240 a year.
    const FigureCase cases[] = {
        // Without markup, one instalment and one execution the unit price is the base price and
        // every per-instalment figure equals its yearly figure.
        {"plain", 0, 1, 7, 50, 2, 20, 30, 1, 50, 100, 100, 40, 40, 60, 60},
        // 110 × 52 ÷ 12 per instalment.
        {"weekly, 12 instalments", 10, 12, 1, 100, 1, 40, 15, 52, 110.0 * 52 / 12, 110.0 * 52 / 12, 5720,
            40.0 * 52 / 12, 2080, 15.0 * 52 / 12, 780},
        // No instalments count as one.
        {"instalments 0", 0, 0, 8, 10, 1, 0, 0, 12, 120, 120, 120, 0, 0, 0, 0},
        // An interval missing from CalcIV.DB gives no executions, counted as one.
        {"unknown interval", 0, 1, 999, 10, 3, 2, 5, 0, 10, 30, 30, 6, 6, 15, 15},
        // Executions per year round half to even: 17.33, 8.67, 6.5.
        {"every 3rd week", 0, 1, 3, 1, 1, 0, 0, 17, 17, 17, 17, 0, 0, 0, 0},
        {"every 6th week", 0, 1, 9, 1, 1, 0, 0, 9, 9, 9, 9, 0, 0, 0, 0},
        {"every 8th week", 0, 1, 10, 1, 1, 0, 0, 6, 6, 6, 6, 0, 0, 0, 0},
        {"quarterly, 4 instalments, 25 %", 25, 4, 5, 80, 2, 30, 45, 4, 100, 200, 800, 60, 240, 90, 360},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        newQuotation(c.markup, c.instalments);
        const int id = calcLine(c.interval, c.basisVk, c.menge, c.kosten, c.minuten);
        // For interval 999 this is the stored 0, while the price checks below already show the
        // calculation with 1.
        EXPECT_EQ(stored("AngSatz.DB", "S_ID", id, "S_Einsaetze").toInt(), c.einsaetze);
        EXPECT_NEAR(line(id, "S_EPreis"), c.ePreis, 1e-6);
        // The unit price set by the rule must not work back on the base price: in the weekly case
        // the base stays 100 while the unit price becomes 476.67.
        EXPECT_NEAR(line(id, "S_BasisVkpreis"), c.basisVk, 1e-6);
        EXPECT_NEAR(line(id, "S_IntervallPreis"), c.intervallPreis, 1e-6);
        EXPECT_NEAR(line(id, "S_GesamtPreis"), c.gesamtPreis, 1e-6);
        EXPECT_NEAR(line(id, "S_IntervallKosten"), c.intervallKosten, 1e-6);
        EXPECT_NEAR(line(id, "S_GesamtKosten"), c.gesamtKosten, 1e-6);
        EXPECT_NEAR(line(id, "S_IntervallZeit"), c.intervallZeit, 1e-6);
        EXPECT_NEAR(line(id, "S_Gesamtzeit"), c.gesamtZeit, 1e-6);
        // The header rounds each sum to the cent; profit is revenue minus cost, each rounded.
        RecalcAngebot(dm());
        EXPECT_DOUBLE_EQ(head("R_CalcBetragInt"), RoundMoney(c.intervallPreis));
        EXPECT_DOUBLE_EQ(head("R_CalcBetragEinsatz"), RoundMoney(c.gesamtPreis));
        EXPECT_DOUBLE_EQ(head("R_CalczeitInt"), RoundMoney(c.intervallZeit));
        EXPECT_DOUBLE_EQ(head("R_CalczeitEinsatz"), RoundMoney(c.gesamtZeit));
        // Rounding before subtracting can differ by a cent. In the weekly case revenue is 476.67
        // and cost 173.33, so the profit is 303.34, whereas the unrounded difference of 303.333
        // would give 303.33.
        EXPECT_NEAR(
            head("GewinnIntervall"), RoundMoney(c.intervallPreis) - RoundMoney(c.intervallKosten), 1e-9);
        EXPECT_NEAR(head("GewinnEinsatz"), RoundMoney(c.gesamtPreis) - RoundMoney(c.gesamtKosten), 1e-9);
        // The header is stored only after its figures were read, so that the next case begins with
        // a new quotation and no pending edit.
        dm().TabAngKopf->post();
    }
}

// Works the price rule in both directions: a typed unit price is divided back into the base price,
// and from then on the base price is the fixed value from which a change of instalments derives
// the unit price again.
TEST_F(CalcTest, TypingAUnitPriceFixesTheBasePriceAndFewerInstalmentsRaiseEveryUnitPrice)
{
    newQuotation(10, 12);
    const int weekly = calcLine(1, 100, 1);
    const int monthly = calcLine(8, 30, 2);
    EXPECT_NEAR(line(monthly, "S_EPreis"), 33, 1e-9);
    // Interval 8 has 12 executions over 12 instalments, so only the markup counts: 66 ÷ 1.1 = 60
    // replaces the base price of 30.
    changeLine(dm().TabAngSatz, monthly, "S_EPreis", 66.0);
    EXPECT_NEAR(line(monthly, "S_BasisVkpreis"), 60, 1e-9);

    Table* header = dm().TabAngKopf;
    header->edit();
    header->fieldByName("R_CalcRaten")->setAsInteger(4);
    header->post();
    // From 12 to 4 instalments the divisor shrinks to a third: the weekly line goes from 476.67 to
    // 110 × 52 ÷ 4 = 1430, the monthly one from 66 to 198. Over 4 instalments the weekly line
    // still brings 5720 a year.
    EXPECT_NEAR(line(weekly, "S_EPreis"), 3 * 110.0 * 52 / 12, 1e-6);
    EXPECT_NEAR(line(monthly, "S_EPreis"), 3 * 66.0, 1e-6);
    EXPECT_NEAR(line(weekly, "S_BasisVkpreis"), 100, 1e-9);
    EXPECT_NEAR(line(monthly, "S_BasisVkpreis"), 60, 1e-9);
    // Per year nothing changed.
    EXPECT_NEAR(line(weekly, "S_GesamtPreis"), 5720, 1e-6);
}

TEST_F(CalcTest, ASubtotalCarriesTheFiguresOfTheNormalLinesSinceThePreviousSubtotal)
{
    // No markup, one instalment and interval 7 with one execution keep the entered figures
    // unchanged, so the sums can be checked by hand.
    newQuotation(0, 1);
    calcLine(7, 10, 1, 4, 30);
    calcLine(7, 1000, 1, 400, 3000, PosArtAlternativ);
    calcLine(7, 20, 1, 6, 60);
    const int first = calcLine(7, 0, 1, 0, 0, PosArtZwischensumme);
    calcLine(7, 5, 2, 1, 10);
    const int second = calcLine(7, 0, 1, 0, 0, PosArtZwischensumme);
    RecalcAngebot(dm());
    // The first subtotal takes 10 + 20 and leaves out the alternative line of 1000 between them;
    // cost is 4 + 6 and time 30 + 60.
    EXPECT_NEAR(line(first, "S_GesamtPreis"), 30, 1e-9);
    EXPECT_NEAR(line(first, "S_IntervallKosten"), 10, 1e-9);
    EXPECT_NEAR(line(first, "S_Gesamtzeit"), 90, 1e-9);
    // The second subtotal starts again from zero and sees only the line of 5 × 2. Its time is 10
    // minutes × 2.
    EXPECT_NEAR(line(second, "S_GesamtPreis"), 10, 1e-9);
    EXPECT_NEAR(line(second, "S_IntervallZeit"), 20, 1e-9);
    // The header adds the normal lines only: 30 + 10 = 40, and cost 4 + 6 + 2 = 12. Were the
    // subtotal lines counted as well, the revenue would double to 80.
    EXPECT_DOUBLE_EQ(head("R_CalcBetragEinsatz"), 40);
    EXPECT_DOUBLE_EQ(head("KostenEinsatz"), 12);
    dm().TabAngKopf->post();
}

// Lines store the CI_ID of their interval while the picker follows the I_Sort index, so the two
// orders differ: id 12, "jede 5. Woche", stands between 4 and 9. Renumbering a row would change
// the meaning of stored lines.
TEST_F(CalcTest, TheIntervalTableHoldsItsTwentyFourDefaultRowsInPickerOrder)
{
    Table t(MandantDataPath, QStringLiteral("CalcIV.DB"));
    t.setIndexName(QStringLiteral("I_Sort"));
    t.open();
    QList<int> ids;
    QStringList texts;
    for (t.first(); !t.eof(); t.next()) {
        ids << RowValue::Int(t, "CI_ID");
        texts << RowValue::Str(t, "CI_Text");
    }
    EXPECT_EQ(ids,
        (QList<int>{21, 22, 23, 24, 25, 26, 1, 2, 3, 4, 12, 9, 13, 10, 14, 15, 16, 11, 8, 20, 5, 19, 6, 7}));
    EXPECT_EQ(texts.first(), "täglich");
    EXPECT_EQ(texts.at(10), "jede 5. Woche");
    EXPECT_EQ(texts.last(), "einmal pro Jahr");
    ASSERT_TRUE(t.locate(QStringLiteral("CI_ID"), 3));
    // The table keeps the fraction; the line rule rounds it, which is how interval 3 comes to 17
    // executions in the figure test.
    EXPECT_DOUBLE_EQ(RowValue::Float(t, "CI_ApJ"), 17.33);
    EXPECT_EQ(RowValue::Int(t, "CI_Wochen"), 3);
    ASSERT_TRUE(t.locate(QStringLiteral("CI_ID"), 19));
    // CI_Wochen can be negative, so code that reads it must not take it for a plain number of
    // weeks; the executions per year stand in CI_ApJ in their own right.
    EXPECT_EQ(RowValue::Int(t, "CI_Wochen"), -4);
    EXPECT_DOUBLE_EQ(RowValue::Float(t, "CI_ApJ"), 3);
}

TEST_F(CalcTest, TheSheetShowsTheQuotationAndMarksLinesCreatedWhileOpen)
{
    const int id = newQuotation(10, 12);
    calcLine(1, 100, 1);
    TF_Calc w(id, QStringLiteral("AN-24-0007"));
    // The global pointer tells the line rules that a sheet is open. A window built by hand has to
    // be entered here by the test.
    F_Calc = &w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Angebots-Kalkulationsblatt");
    // The calculation number is the quotation's id filled up to eight digits, so id 7 shows as
    // 00000007.
    EXPECT_EQ(w.findChild<QLineEdit*>("EditKalkulation")->text(),
        QStringLiteral("%1").arg(id, 8, 10, QLatin1Char('0')));
    EXPECT_EQ(w.findChild<QLineEdit*>("EditAngebot")->text(), "AN-24-0007");
    for (const char* name : {"btnArtikel", "btnLeistung", "btnRechnen", "btnDrucken", "btnVorschau",
             "btnSchliessen", "btnUebernehmen", "btnAbbrechen"})
        EXPECT_NE(w.findChild<QPushButton*>(name), nullptr) << name;
    EXPECT_EQ(w.findChild<QPushButton*>("btnDrucken")->text(), "Druc&ken");
    EXPECT_EQ(w.findChild<QPushButton*>("btnUebernehmen")->text(), "Überneh&men");
    for (const char* name :
        {"EditAufschlag", "EditRaten", "EditErloesInt", "EditKostenInt", "EditGewinnInt", "EditDauerInt",
            "EditErloesEinsatz", "EditKostenEinsatz", "EditGewinnEinsatz", "EditDauerEinsatz"})
        EXPECT_NE(w.findChild<DbEdit*>(name), nullptr) << name;

    DbGrid* grid = w.findChild<DbGrid*>("GridCalc");
    ASSERT_NE(grid, nullptr);
    QStringList titles;
    for (int i = 0; i < grid->columnCount(); ++i)
        titles << grid->column(i).title;
    EXPECT_EQ(titles,
        (QStringList{"Pos.", "Art", "Menge", "Einheit", "Vk-Preis", "Grundpreis", "Minuten", "Kurztext",
            "Intervall", "Ausf/Jr", "Jahrespreis", "Ratenbetrag"}));
    // The yearly price is a result of the line rule and cannot be typed, unlike the unit price,
    // which can be typed and works back on the base price.
    EXPECT_TRUE(grid->column(grid->columnIndexOfField("S_GesamtPreis")).readOnly);

    // A line created while the sheet is open is marked.
    const int added = calcLine(8, 10, 1);
    EXPECT_TRUE(stored("AngSatz.DB", "S_ID", added, "S_Calculated").toBool());
    // The hook takes the table name and the field name joined into one string and must pick the
    // grid column of that field.
    DocLineUi().FocusCalcField(QStringLiteral("TabAngSatzS_BasisPreis"));
    EXPECT_EQ(grid->selectedFieldName(), "S_BasisPreis");
    // Cleared before the local window goes out of scope, so that later line rules do not reach a
    // destroyed sheet.
    F_Calc = nullptr;
    w.close();
}

// Down on the sheet's last line starts a new line; F10 drops it while nothing was typed into it,
// and stores it with what was typed.
TEST_F(CalcTest, F10StoresANewLineOnlyWithWhatWasTypedIntoIt)
{
    const struct {
        const char* typed; // into "Menge" of the new line
        int lines; // stored afterwards
    } cases[] = {{"", 1}, {"3", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const int id = newQuotation(0, 1);
        calcLine(7, 10, 1);
        TF_Calc w(id, QStringLiteral("AN-1"));
        F_Calc = &w;
        w.show();
        // The simulated keys go to the widget that has the focus, so the window must be active and
        // the grid focused before the first key.
        QApplication::setActiveWindow(&w);
        DbGrid* grid = w.findChild<DbGrid*>("GridCalc");
        grid->setFocus();
        // Selects the quantity column, which is where the typed text is meant to land on the new
        // line.
        grid->setSelectedIndex(grid->columnIndexOfField("S_Menge"));
        PressFocused(Qt::Key_Down);
        EXPECT_EQ(dm().TabAngSatz->state(), dsInsert);
        TypeFocused(QString::fromLatin1(c.typed));
        PressFocused(Qt::Key_F10);
        EXPECT_EQ(dm().TabAngSatz->state(), dsBrowse);
        // Counts through a separate table what was really stored. The filter on S_Ref is needed
        // because the quotation of the first pass leaves its line in the same table.
        Table t(MandantDataPath, QStringLiteral("AngSatz.DB"));
        t.open();
        int stored = 0;
        for (t.first(); !t.eof(); t.next())
            stored += t.fieldByName("S_Ref")->asInteger() == id ? 1 : 0;
        EXPECT_EQ(stored, c.lines);
        F_Calc = nullptr;
        w.close();
    }
}

// Two things must happen between opening and closing: the recalculation on opening repairs the
// stale price, and closing stores the edit still pending in the line table.
TEST_F(CalcTest, ShowCalcFormRecalculatesAndPostsAndClosesWithOk)
{
    const int id = newQuotation(0, 1);
    const int l = calcLine(7, 10, 1);
    // A markup written past the rules leaves the unit price stale until the sheet recalculates.
    {
        Table t(MandantDataPath, QStringLiteral("Angkopf.DB"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("R_ID"), id));
        t.edit();
        t.fieldByName("R_CalcAufschlag")->setAsFloat(50);
        t.post();
    }
    // The direct write went through another table object, so the shared header is read again and
    // placed on the quotation before the sheet opens.
    dm().TabAngKopf->refresh();
    ASSERT_TRUE(dm().TabAngKopf->locate("R_ID", id));
    bool sawSheet = false;
    // Has to be set up before the call below, which blocks until the modal sheet is closed; the
    // script works inside it and closes it.
    ModalScript script({[&](QWidget* modal) {
        sawSheet = modal->objectName() == "F_Calc" && F_Calc == modal;
        dm().TabAngSatz->edit();
        dm().TabAngSatz->fieldByName("S_Menge")->setAsFloat(3);
        modal->findChild<QPushButton*>("btnSchliessen")->click();
    }});
    EXPECT_EQ(AppHooks().sales.ShowCalcForm(id, QStringLiteral("AN-1")), QDialog::Accepted);
    EXPECT_TRUE(sawSheet);
    EXPECT_EQ(F_Calc, nullptr);
    // The base price 10 with the markup of 50 % gives 15, and the quantity 3 typed in the sheet
    // makes 45 of it.
    EXPECT_NEAR(line(l, "S_EPreis"), 15, 1e-9);
    // The pending edit was posted.
    EXPECT_NEAR(line(l, "S_Menge"), 3, 1e-9);
    EXPECT_NEAR(line(l, "S_IntervallPreis"), 45, 1e-9);
}

// The source's sales price becomes the base price and then runs through the line rule; the markup
// of 20 % turns the article's 10 into 12 and the service's 2.5 into 3.
TEST_F(CalcTest, ArticleAndServiceTakeOverSetTheBasePrices)
{
    newQuotation(20, 1);
    addRow("Artikel.DB",
        {{"A_ID", 5}, {"A_ObjID", 0}, {"A_ArtNo", "A-5"}, {"A_Bezeich1", "Reiniger"}, {"A_EkPreis", 4.0},
            {"A_Preis1", 10.0}});
    addRow("Taetig.DB",
        {{"T_ID", 6}, {"T_Nr", 60}, {"T_Match", "Glasreinigung"}, {"T_BasisEinheit", "m²"},
            {"T_BasisPreis", 2.5}, {"T_BasisMinuten", 1.5}, {"T_TextTour", "Fenster"}});
    Table& lines = *dm().TabAngSatz;
    ASSERT_TRUE(CalcTakeOverArticle(dm(), lines, 5));
    EXPECT_EQ(RowValue::Int(lines, "S_Origin"), 3);
    EXPECT_EQ(RowValue::Str(lines, "S_SrcNr"), "A-5");
    EXPECT_EQ(RowValue::Str(lines, "S_Kurztext"), "Reiniger");
    // The article's purchase price goes into the line's cost, separate from the sales price.
    EXPECT_NEAR(RowValue::Float(lines, "S_BasisPreis"), 4, 1e-9);
    EXPECT_NEAR(RowValue::Float(lines, "S_EPreis"), 12, 1e-9);

    // Gives the service a line of its own, since a take-over fills the current line and would
    // replace the article there.
    lines.append();
    lines.post();
    ASSERT_TRUE(CalcTakeOverService(lines, 6));
    EXPECT_EQ(RowValue::Int(lines, "S_Origin"), 8);
    EXPECT_EQ(RowValue::Int(lines, "S_PosTyp"), 1);
    EXPECT_EQ(RowValue::Str(lines, "S_SrcNr"), "60");
    EXPECT_EQ(RowValue::Str(lines, "S_MengBez"), "m²");
    EXPECT_NEAR(RowValue::Float(lines, "S_BasisMinuten"), 1.5, 1e-9);
    EXPECT_NEAR(RowValue::Float(lines, "S_EPreis"), 3, 1e-9);

    // An unknown id is refused before anything is written: the line still carries service 6.
    EXPECT_FALSE(CalcTakeOverService(lines, 77));
    EXPECT_EQ(RowValue::Int(lines, "S_MatID"), 6);
}

TEST_F(CalcTest, BothFormsPrintNamesAndTotalsAndAnUnknownVariantPrintsNothing)
{
    printToPdf();
    const int id = newQuotation(0, 12);
    addLine(dm().TabAngSatz, [](Table& t) {
        t.fieldByName("S_Kurztext")->setAsString("Treppenhaus");
        t.fieldByName("S_Text")->setAsString("Treppenhaus@reinigen");
        t.fieldByName("S_BasisMinuten")->setAsFloat(125);
        t.fieldByName("S_Intervall")->setAsInteger(8);
        t.fieldByName("S_BasisVkpreis")->setAsFloat(50);
    });
    // The kind is set last because its rule posts the line; the text must be in it by then.
    addLine(dm().TabAngSatz, [](Table& t) {
        t.fieldByName("S_Text")->setAsString("Seitenwechsel");
        t.fieldByName("S_PosArt")->setAsInteger(PosArtNeueSeite);
    });
    addLine(dm().TabAngSatz, [](Table& t) {
        t.fieldByName("S_Kurztext")->setAsString("Keller");
        t.fieldByName("S_Text")->setAsString("Kellerflur");
        t.fieldByName("S_BasisMinuten")->setAsFloat(10);
        t.fieldByName("S_Intervall")->setAsInteger(7);
        t.fieldByName("S_BasisVkpreis")->setAsFloat(24);
    });
    addLine(dm().TabAngSatz, [](Table& t) {
        t.fieldByName("S_Text")->setAsString("Alternative Glas");
        t.fieldByName("S_BasisVkpreis")->setAsFloat(1000);
        t.fieldByName("S_PosArt")->setAsInteger(PosArtAlternativ);
    });
    RecalcAngebot(dm());
    dm().TabAngKopf->post();

    const QString title = QStringLiteral("Objekt 12, Musterhaus");
    ASSERT_TRUE(PrintCalcVariant(39001, id, title, QStringLiteral("AN-24-0007"), false));
    ASSERT_EQ(printed.size(), 2); // the new-page line starts page 2
    // The pages are joined, so these checks do not depend on where a page breaks; the second page
    // is tested on its own further down.
    const QString sheet = printed.join(QLatin1Char('\n'));
    for (const char* text : {"Kalkulationsblatt", "Objekt 12, Musterhaus", "Kalkulation ",
             "Angebot AN-24-0007", "Kalkulationsaufschlag", "Einsatzpreis", "Gesamtsummen",
             "Treppenhaus reinigen", "Kellerflur", "Alternative Glas"})
        EXPECT_TRUE(sheet.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(sheet.contains("Seitenwechsel"));
    EXPECT_FALSE(sheet.contains("@"));
    EXPECT_TRUE(printed.at(1).contains("Kellerflur"));
    // Per execution a year: 600 + 24; per instalment 50 + 2; times 125 × 12 and 10 minutes.
    EXPECT_TRUE(sheet.contains(MoneyToStr(1, 624))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(MoneyToStr(1, 52)));
    EXPECT_TRUE(sheet.contains("25:10 Std")); // 1500 + 10 minutes
    EXPECT_TRUE(sheet.contains("2:05 Std")); // 125 minutes in the interval column
    // 1624 would be the yearly total with the alternative line of 1000 counted in. The line itself
    // is printed, but stays out of the sums.
    EXPECT_FALSE(sheet.contains(MoneyToStr(1, 1624)));
    // The stored text keeps its "@".
    EXPECT_TRUE(dm().TabAngSatz->locate("S_Text", "Treppenhaus@reinigen"));

    printed.clear();
    ASSERT_TRUE(PrintCalcVariant(39501, id, title, QStringLiteral("AN-24-0007"), true));
    const QString bill = printed.join(QLatin1Char('\n'));
    // The bill gives the time total as plain minutes, 125 × 12 + 10 = 1510, where the sheet shows
    // 25:10 hours.
    for (const char* text :
        {"Leistungsverzeichnis", "Preis/Einheit", "Kurztext", "Treppenhaus", "Keller", "1510"})
        EXPECT_TRUE(bill.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(bill.contains("Einsatzpreis"));
    EXPECT_FALSE(bill.contains("EUR/Einheit"));
    EXPECT_FALSE(bill.contains(MoneyToStr(1, 600)));
    EXPECT_FALSE(bill.contains("Gesamtsummen"));

    printed.clear();
    // Numbers that belong to neither calculation form return false and produce no output.
    EXPECT_FALSE(PrintCalcVariant(0, id, title, QString(), false));
    EXPECT_FALSE(PrintCalcVariant(12001, id, title, QString(), false));
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(CalcTest, AnEmptyQuotationPrintsHeadingsAndZeroTotals)
{
    printToPdf();
    const int id = newQuotation(0, 1);
    // Calls the report directly with its layout file, without the choice by form number. With no
    // lines there must still be one page with the column headings and zero sums.
    RunKalk01Report(id, QStringLiteral("Objekt 12, "), QStringLiteral("AN-1"), false, PrintFormPath(39001));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed.first().contains("Pos.Nr."));
    EXPECT_TRUE(printed.first().contains("0:00 Std"));
    EXPECT_TRUE(printed.first().contains(MoneyToStr(1, 0)));
}

// The position kinds print whole in their column, on the sheet and on the bill.
TEST_F(CalcTest, ThePositionKindPrintsWholeOnSheetAndBill)
{
    printToPdf();
    const int id = newQuotation(0, 1);
    dm().TabPosArt->open();
    for (const int kind : {PosArtNormal, PosArtAlternativ, PosArtBedarf})
        calcLine(7, 10, 1, 0, 0, kind);
    const QStringList kinds{QStringLiteral("Normal"), QStringLiteral("Alternativ"), QStringLiteral("Bedarf")};
    for (const int variant : {39001, 39501}) {
        SCOPED_TRACE(variant);
        QStringList whole;
        QStringList cut;
        // Setting an empty handler is the way to get hold of the current one, which the wrapper
        // below calls to go on writing the PDF.
        const ReportOutputHandler pdf = SetReportOutputHandler({});
        SetReportOutputHandler([&](Report& report, bool preview) {
            // The pages must be prepared before their items can be measured. A kind counts as
            // whole if its text, in the item's own font, is no wider than the item's rectangle.
            report.prepare(true);
            for (const ReportPage& page : report.pages())
                for (const ReportDrawItem& item : page.items)
                    if (kinds.contains(item.text))
                        (ReportMetrics::textWidth(item.text, item.font) <= item.rect.width() ? whole : cut)
                            << item.text;
            pdf(report, preview);
        });
        const bool ran
            = PrintCalcVariant(variant, id, QStringLiteral("Objekt 12, "), QStringLiteral("AN-1"), false);
        // Put back before the assertion below: a failing ASSERT leaves the test at once, and the
        // wrapper holds references to local variables.
        SetReportOutputHandler(pdf);
        ASSERT_TRUE(ran);
        // Comparing the joined texts also checks that each kind is printed exactly once and in the
        // order of the lines.
        EXPECT_EQ(whole.join(u'|').toStdString(), kinds.join(u'|').toStdString());
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'|').toStdString();
    }
}

TEST_F(CalcTest, CancellingTheVariantChoicePrintsNothing)
{
    // Without the PDF handler the empty list at the end would prove nothing, as a print would not
    // show up in it.
    printToPdf();
    const int id = newQuotation(0, 1);
    calcLine(7, 10, 1);
    TF_Calc w(id, QStringLiteral("AN-1"));
    w.show();
    QString shown;
    ModalScript script({[&](QWidget* modal) {
        shown = modal->objectName();
        static_cast<QDialog*>(modal)->reject();
    }});
    w.findChild<QPushButton*>("btnVorschau")->click();
    // Nothing left in the script proves that the choice dialog did open and was rejected, so the
    // missing output comes from cancelling.
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(CalcTest, ALineLockedElsewhereLeavesEveryLineOfTheRecalculationAsItWas)
{
    newQuotation(0, 1);
    const int first = calcLine(7, 10, 1);
    const int second = calcLine(7, 20, 1);
    const int third = calcLine(7, 30, 1);
    Table* lines = dm().TabAngSatz;
    ASSERT_TRUE(lines->locate("S_ID", second));
    OtherSession other;
    // Locks the row the line table stands on, hence the locate of the second line before it. The
    // middle line is chosen so that one line lies before the lock and one after it.
    other.locks.lockRecord(MandantDataPath, QStringLiteral("AngSatz"), lines->rowId());
    ASSERT_TRUE(lines->locate("S_ID", third));

    Table* header = dm().TabAngKopf;
    header->edit();
    // Setting the markup recalculates the lines at once, within the field's rule, so the error
    // already comes from this assignment and not from a post. The unsaved header edit is then
    // cancelled.
    EXPECT_THROW(header->fieldByName("R_CalcAufschlag")->setAsFloat(50), EDatabaseError);
    header->cancel();
    // With the markup applied the prices would be 15, 30 and 45. The first line counts most here:
    // it comes before the locked one and must not keep a new price.
    EXPECT_NEAR(line(first, "S_EPreis"), 10, 1e-9);
    EXPECT_NEAR(line(second, "S_EPreis"), 20, 1e-9);
    EXPECT_NEAR(line(third, "S_EPreis"), 30, 1e-9);
    // The sheet stays on the line it was on, with the stored values.
    EXPECT_EQ(lines->fieldByName("S_ID")->asInteger(), third);
    EXPECT_EQ(lines->state(), dsBrowse);
    EXPECT_NEAR(lines->fieldByName("S_EPreis")->asFloat(), 30, 1e-9);
    // The shared table must show the old price for the first line too, and not a leftover of the
    // failed run.
    ASSERT_TRUE(lines->locate("S_ID", first));
    EXPECT_NEAR(lines->fieldByName("S_EPreis")->asFloat(), 10, 1e-9);
}
