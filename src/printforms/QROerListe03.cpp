/*
 * Lists the records of OERkopf.DB that pass a filter string given by the caller, and totals five
 * amount columns while printing. The column table supplies the element names, design() places
 * them, and the constructor then looks the same names up to connect each amount with its slot in
 * sums_. RunReport sets filter and order, opens the table and outputs the form. The supplier in
 * the heading comes from the data module's table, not from the listed rows.
 */
#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/AmountListParts.h"
#include "printforms/OerListReports.h"
#include "printforms/ReportFormDesign.h"
#include "printforms/ReportFormFrame.h"

// The account statement of the supplier the open-payables window shows (form type 44000): its
// payables by the window's filter with net, VAT, gross, paid and open amount and their sums.

namespace
{

bool OerListe03Busy = false;

// Each row gives caption label, caption, field element, table field, left, top, width and flags.
// The amount columns adjoin: 56 + 22 = 78, 78 + 20 = 98, 98 + 22 = 120. A moved column also needs
// its entry in lefts in design() changed, and the R_ element names are looked up again in the
// constructor.
const AmountColumn kOerListe03Columns[] = {
    {"L_RgDatum", "Rg-Datum", "R_RgDatum", "R_DatumDruck", 0, 0, 17, acDate},
    {"L_RgNr", "Rg-Nr.", "R_RgNr", "R_Nr", 17, 0, 20},
    {"L_Faelligkeit", "Fälligkeit", "R_Faelligkeit", "R_FaelligDatum", 38, 0, 17, acDate},
    {"L_Netto", "Netto", "R_Netto", "R_Netto", 56, 0, 22, acRight},
    {"L_Mwst", "Mwst", "R_Mwst", "R_Mwst", 78, 0, 20, acRight},
    {"L_Brutto", "Brutto", "R_Brutto", "R_Brutto", 98, 0, 22, acRight},
    {"L_Zahlung", "Zahlungen", "R_Zahlung", "O_ZahlSumme", 120, 0, 22, acRight},
    {"L_Offen", "Offen", "R_Offen", "O_OffenSumme", 142, 0, 22, acRight},
};

// The print hooks keep the addresses of this object and of sums_, so a report has to stay where it
// was constructed.
class TQR_OerListe3 : public Report
{
public:
    TQR_OerListe3()
        : Report(QStringLiteral("QR_OerListe3"))
        , TabOP(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("OERkopf.DB")))
    {
        title = QStringLiteral("Druck Kontoauszug (ER)");
        topMargin = 20;
        bottomMargin = 15;
        leftMargin = 20;
        rightMargin = 10;
        firstPageHeader = true;
        lastPageFooter = true;
        dataSet = TabOP.get();
        TabOP->setObjectName(QStringLiteral("TabOP"));
        TabOP->setReadOnly(true);
        TabOP->setIndexName(QStringLiteral("R_IDatumNr"));
        // Creates the elements that the lookups below find by name, so it must run first.
        design();
        // Clears the totals at the start of each output. Otherwise a second output of the same
        // object would go on from the first, and a total of 100 would print as 200.
        beforePrint = [this](Report&) {
            for (double& s : sums_)
                s = 0;
        };
        // The order must match kSumLabels, as the index alone ties them together: i = 3 adds
        // R_Zahlung into sums_[3] and prints it in L_SummeZahlung.
        const char* const amounts[] = {"R_Netto", "R_Mwst", "R_Brutto", "R_Zahlung", "R_Offen"};
        for (int i = 0; i < 5; ++i) {
            AddPrintedAmount(element(QString::fromLatin1(amounts[i])), &sums_[i]);
            PrintSum(element(QString::fromLatin1(kSumLabels[i])), &sums_[i]);
        }
        element(QStringLiteral("QRDatum"))->onPrint
            = [](ReportElement&, QString& text) { text = PrintDateTimeText(); };
    }

    std::unique_ptr<Table> TabOP;

    void RunReport(const QString& filter, bool preview)
    {
        CloseTablesGuard closing({TabOP.get()});
        // Database, index and filter are set again on the closed table, so the open below works
        // with the values of this run and not with earlier ones.
        TabOP->close();
        TabOP->setDatabaseName(QStringLiteral("TuloDB"));
        TabOP->setIndexName(QStringLiteral("R_IDatumNr"));
        TabOP->setFilter(filter);
        // An empty filter switches filtering off, which lists the whole table and not an empty
        // statement.
        TabOP->setFiltered(!filter.isEmpty());
        TabOP->open();
        OutputReportForm(*this, preview);
    }

private:
    // Used both to create the labels and to find them again, so the two places cannot drift apart.
    static constexpr const char* kSumLabels[]
        = {"L_SummeNetto", "L_SummeMwst", "L_SummeBrutto", "L_SummeZahlung", "L_SummeOffen"};
    double sums_[5] = {};

    void design()
    {
        FormDesigner d(*this);
        // The supplier of the payable the window shows.
        Table* shown = DataModule1 ? DataModule1->TabOErKopf : nullptr;

        LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 13));
        d.companyText(QStringLiteral("F_Listenkopf"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 180, 12));

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 16);
        Bold(Size(d.label(QStringLiteral("L_Titel"), QStringLiteral("Kontoauszug"), Mm(0, 2, 50, 6)), 12));
        d.label(QStringLiteral("L_Datum"), QStringLiteral("Druckdatum:"), Mm(122, 3, 20, 4));
        d.label(QStringLiteral("QRDatum"), QStringLiteral("U_Date"), Mm(142, 3, 38, 4));
        d.label(QStringLiteral("L_Lieferant"), QStringLiteral("Lieferant"), Mm(0, 10, 18, 4));
        // Nothing here compares this supplier with the rows, so the caller's filter has to select
        // the payables of the same supplier.
        d.text(QStringLiteral("R_LiefNr"), shown, QStringLiteral("R_KundenNr"), Mm(18, 10, 14, 4));
        d.text(QStringLiteral("R_Lieferant"), shown, QStringLiteral("R_KMatch"), Mm(33, 10, 90, 4));

        // The band is kept in a variable because the column placement needs header and detail
        // together, once both exist.
        ReportBand* header
            = LineBelow(d.band(QStringLiteral("ColumnHeaderBand1"), BandType::ColumnHeader, 6));
        ReportBand* rows = d.band(QStringLiteral("DetailBand1"), BandType::Detail, 4.5);
        PlaceAmountColumns(d, header, rows, TabOP.get(), kOerListe03Columns);

        LineBelow(d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 8));
        Bold(d.label(QStringLiteral("L_Gesamt"), QStringLiteral("Gesamtstand"), Mm(17, 2, 38, 4)));
        const char* const captions[] = {"Netto", "Mwst", "Brutto", "Zahlungen", "Offenstand"};
        // Repeats the lefts of the five amount columns. Only VAT (i = 1) is 20 wide: 78 + 20 = 98,
        // the right edge of its column, so the total lines up under the figures.
        const double lefts[] = {56, 78, 98, 120, 142};
        for (int i = 0; i < 5; ++i)
            Bold(Right(d.label(QString::fromLatin1(kSumLabels[i]), QString::fromLatin1(captions[i]),
                Mm(lefts[i], 2, i == 1 ? 20 : 22, 4))));

        d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 8);
        d.label(QStringLiteral("L_Seite"), QStringLiteral("Seite"), Mm(150, 2, 12, 4));
        d.sysData(QStringLiteral("QRSeite"), SysDataKind::PageNumber, Mm(162, 2, 18, 4));
    }
};

} // namespace

std::unique_ptr<Report> CreateTQR_OerListe3()
{
    return std::make_unique<TQR_OerListe3>();
}

void RunOerListe03Report(bool preview, const QString& filter, const QString&, const QString& layoutFile)
{
    // The filter reaches the table unchanged; the lambda holds it by reference, so it is valid
    // only during this call.
    RunReportEntry<TQR_OerListe3>(
        OerListe03Busy, layoutFile, [&](TQR_OerListe3& report) { report.RunReport(filter, preview); });
}
