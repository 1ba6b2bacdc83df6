/*
 * Prints the incoming invoices of OERkopf.DB, a row for each, with totals at the end. The
 * constructor of TQR_OerListe1 builds the layout and then ties the sums to its elements by name;
 * RunReport sets order, filter and headings for one run, opens the table and starts the output.
 * The amounts printed in the rows are added to the three Sum fields, which the summary labels
 * show. A report can be created for others to use or run at once through RunReportEntry.
 */
#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/AmountListParts.h"
#include "printforms/OerListReports.h"
#include "printforms/ReportFormDesign.h"
#include "printforms/ReportFormFrame.h"
#include "printforms/SimpleListReport.h"

// The list of the open incoming invoices of the open-payables window's filter (form type 42000)
// with gross, paid and open amount and their sums.

namespace
{

// Kept outside the report object, because it has to be seen across calls while each report belongs
// to one.
bool OerListe01Busy = false;

// The amounts stand at 126, 144 and 162, which design repeats for the totals as 126 + 18 * i; both
// have to move together. The last column ends at 162 + 18 = 180, the width of the company text.
const AmountColumn kOerListe01Columns[] = {
    {"L_RgDatum", "Rg-Datum", "R_RgDatum", "R_DatumDruck", 0, 0, 17, acDate},
    {"L_RgNr", "Rg-Nr.", "R_RgNr", "R_Nr", 17, 0, 20},
    {"L_LiefNr", "Lief-Nr.", "R_LiefNr", "R_KundenNr", 38, 0, 12, acRight},
    {"L_Lieferant", "Lieferant", "R_Lieferant", "R_KMatch", 52, 0, 56},
    {"L_Faelligkeit", "Fälligkeit", "R_Faelligkeit", "R_FaelligDatum", 108, 0, 18, acDate},
    {"L_Brutto", "Brutto", "R_Brutto", "R_Brutto", 126, 0, 18, acRight},
    {"L_Zahlung", "Zahlung", "R_Zahlung", "O_ZahlSumme", 144, 0, 18, acRight},
    {"L_Offen", "Offen", "R_Offen", "O_OffenSumme", 162, 0, 18, acRight},
};

// The hooks set in the constructor hold `this` and the addresses of the sums, so the object has to
// stay where it was built.
class TQR_OerListe1 : public Report
{
public:
    TQR_OerListe1()
        : Report(QStringLiteral("QR_OerListe1"))
        , TabOP(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("OERkopf.DB")))
    {
        title = QStringLiteral("Druck Rechnungsliste (ER)");
        topMargin = 20;
        bottomMargin = 15;
        // 20 on the left, 180 for the layout and 10 on the right make 210, the width of an upright
        // A4 sheet in millimetres.
        leftMargin = 20;
        rightMargin = 10;
        // The title band already carries company text, title and range on the first page; the page
        // header repeats them for the pages that follow.
        firstPageHeader = false;
        lastPageFooter = true;
        dataSet = TabOP.get();
        TabOP->setObjectName(QStringLiteral("TabOP"));
        TabOP->setReadOnly(true);
        TabOP->setIndexName(QStringLiteral("R_IDatumNr"));
        // Has to run before the element calls below, which look up what it creates.
        design();
        // Callers of CreateTQR_OerListe1 hold a plain Report and cannot reach RunReport, so the
        // sums are cleared here as well.
        beforePrint = [this](Report&) { SumBrutto = SumZahlung = SumOffen = 0; };
        AddPrintedAmount(element(QStringLiteral("R_Brutto")), &SumBrutto);
        AddPrintedAmount(element(QStringLiteral("R_Zahlung")), &SumZahlung);
        AddPrintedAmount(element(QStringLiteral("R_Offen")), &SumOffen);
        PrintSum(element(QStringLiteral("L_SummeBrutto")), &SumBrutto);
        PrintSum(element(QStringLiteral("L_SummeZahlung")), &SumZahlung);
        PrintSum(element(QStringLiteral("L_SummeOffen")), &SumOffen);
        element(QStringLiteral("QRDatum"))->onPrint
            = [](ReportElement&, QString& text) { text = PrintDateTimeText(); };
    }

    std::unique_ptr<Table> TabOP;
    double SumBrutto = 0;
    double SumZahlung = 0;
    double SumOffen = 0;

    // An empty filter lists the whole table and an empty title keeps the present caption, but an
    // empty rangeText is still written and blanks the range.
    void RunReport(const QString& filter, const QString& title, const QString& rangeText, bool preview)
    {
        CloseTablesGuard closing({TabOP.get()});
        // Database name, order and filter are set on the closed table, so that the open below
        // starts with all of them.
        TabOP->close();
        TabOP->setDatabaseName(QStringLiteral("TuloDB"));
        // The order on screen.
        TakeOrderOf(*TabOP, DataModule1 ? DataModule1->TabOErKopf : nullptr, false);
        TabOP->setFilter(filter);
        TabOP->setFiltered(!filter.isEmpty());
        TabOP->open();
        SumBrutto = SumZahlung = SumOffen = 0;
        // Title and range each exist twice, in the title band and in the page header, and both
        // copies have to be set or later pages would show another heading.
        element(QStringLiteral("L_Bereich"))->caption = rangeText;
        element(QStringLiteral("L_Bereich2"))->caption = rangeText;
        if (!title.isEmpty()) {
            element(QStringLiteral("L_Titel"))->caption = title;
            element(QStringLiteral("L_Titel2"))->caption = title;
        }
        OutputReportForm(*this, preview);
    }

private:
    void design()
    {
        FormDesigner d(*this);
        const auto title12 = [](ReportElement* e) { return Bold(Size(e, 12)); };

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 26);
        d.companyText(QStringLiteral("F_Listenkopf"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 180, 12));
        title12(
            d.label(QStringLiteral("L_Titel"), QStringLiteral("Rechnungsliste (Eingang)"), Mm(0, 14, 70, 6)));
        title12(d.label(QStringLiteral("L_Bereich"), QStringLiteral("Range"), Mm(72, 14, 50, 6)));
        d.label(QStringLiteral("L_Datum"), QStringLiteral("Druckdatum:"), Mm(122, 15, 20, 4));
        d.label(QStringLiteral("QRDatum"), QStringLiteral("U_Date"), Mm(142, 15, 38, 4));

        LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 20));
        d.companyText(QStringLiteral("F_Listenkopf2"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 180, 12));
        title12(d.label(
            QStringLiteral("L_Titel2"), QStringLiteral("Rechnungsliste (Eingang)"), Mm(0, 13, 70, 6)));
        // Narrower than L_Bereich, because 72 + 45 = 117 has to stay left of the continuation mark
        // at 120; in the title band the next label begins only at 122.
        title12(d.label(QStringLiteral("L_Bereich2"), QStringLiteral("Range"), Mm(72, 13, 45, 6)));
        d.label(QStringLiteral("L_Fortsetzung"), QStringLiteral("(Fortsetzung)"), Mm(120, 14, 25, 4));
        d.label(QStringLiteral("L_Seite2"), QStringLiteral("Seite"), Mm(150, 14, 12, 4));
        d.sysData(QStringLiteral("QRSeite2"), SysDataKind::PageNumber, Mm(162, 14, 18, 4));

        ReportBand* header
            = LineBelow(d.band(QStringLiteral("ColumnHeaderBand1"), BandType::ColumnHeader, 6));
        ReportBand* rows = d.band(QStringLiteral("DetailBand1"), BandType::Detail, 4.5);
        PlaceAmountColumns(d, header, rows, TabOP.get(), kOerListe01Columns);

        d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 8);
        Bold(d.label(QStringLiteral("L_Summen"), QStringLiteral("Summen"), Mm(108, 2, 18, 4)));
        // The first text is the name the constructor looks up for PrintSum; the second is the
        // caption until PrintSum supplies the figure.
        const char* const sums[][2]
            = {{"L_SummeBrutto", "Brutto"}, {"L_SummeZahlung", "Zahlungen"}, {"L_SummeOffen", "Offen"}};
        for (int i = 0; i < 3; ++i) {
            // A width of 17 at a step of 18 leaves a gap of 1, so the lines under the totals do
            // not run together.
            ReportElement* sum = Bold(Right(d.label(QString::fromLatin1(sums[i][0]),
                QString::fromLatin1(sums[i][1]), Mm(126 + 18 * i, 2, 17, 4))));
            sum->frame.drawBottom = true;
        }

        d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 8);
        d.label(QStringLiteral("L_Seite"), QStringLiteral("Seite"), Mm(150, 2, 12, 4));
        d.sysData(QStringLiteral("QRSeite"), SysDataKind::PageNumber, Mm(162, 2, 18, 4));
    }
};

} // namespace

// The report comes with its layout and hooks, but its table has not been opened.
std::unique_ptr<Report> CreateTQR_OerListe1()
{
    return std::make_unique<TQR_OerListe1>();
}

void RunOerListe01Report(bool preview, const QString& filter, const QString& title, const QString& rangeText,
    const QString& layoutFile)
{
    // The lambda refers to this function's arguments, so it may run only before RunReportEntry
    // returns and must not be kept.
    RunReportEntry<TQR_OerListe1>(OerListe01Busy, layoutFile,
        [&](TQR_OerListe1& report) { report.RunReport(filter, title, rangeText, preview); });
}
