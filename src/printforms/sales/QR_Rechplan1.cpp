/*
 * Turns a table of column descriptions into a printed list over Rechplan.DB. The constructor binds
 * the table and lays out the bands, so a report object is completely designed before it runs.
 * RunRechplan1Report then writes the period into the heading and calls RunReport, which opens the
 * table and hands the report to the output routine.
 */
#include "platform/db/table/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/AmountListParts.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/sales/DocumentListReports.h"

// The invoice plan of the recurring-invoice run (form type 74000), landscape: one line per planned
// invoice of Rechplan.db.

namespace
{

// The positions chain across the page: 30 plus 52 gives 82, where the next column starts, and the
// last one ends at 247 plus 20, or 267, the width of the company text. Widening one column means
// moving those to its right.
const AmountColumn kRechplanColumns[] = {
    {"Lb_LfdNr", "Lfd.Nr. ", "RP_LfdNr", "RP_LfdNr", 0, 0, 14, acRight},
    {"Lb_ObjektNr", "ObjNr", "RP_ObjNr", "RP_ObjektNr", 15, 0, 13, acRight},
    {"Lb_ObjektBezeich", "Objektbezeichnung", "RP_Objektbez", "RP_ObjMatch", 30, 0, 52},
    {"Lb_ErstDatum", "ErstDatum", "RP_Erstdatum", "RP_ErstellDatum", 82, 0, 18, acDate},
    {"Lb_Rgdatum", "Rg-Datum", "RP_RgDatum", "RP_RgDatum", 100, 0, 18, acDate},
    {"Lb_Vondatum", "Vondatum", "RP_Vondatum", "RP_VonDatum", 118, 0, 18, acDate},
    {"Lb_Bisdatum", "Bisdatum", "RP_Bisdatum", "RP_BisDatum", 136, 0, 18, acDate},
    {"Lb_Frm", "Frm", "RP_Frm", "RP_FrmNr", 154, 0, 13},
    {"Lb_SummeRg", "Summe Rg.", "RP_SummeRg", "RP_SummeRG", 167, 0, 20, acRight},
    {"Lb_SummeLS", "Summe LS", "RP_SummeLS", "RP_SummeLS", 187, 0, 20, acRight},
    {"Lb_SummeGesamt", "Gesamt", "RP_SummeGesamt", "RP_SummeGesamt", 207, 0, 20, acRight},
    {"Lb_SummeBerechnet", "Berechnet", "RP_SummeBerechnet", "RP_SummeBerechnet", 227, 0, 20, acRight},
    {"Lb_Differenz", "Differenz", "RP_Differenz", "RP_SummeDiff", 247, 0, 20, acRight},
};

class TQRRgPlan1 : public Report
{
public:
    TQRRgPlan1()
        : Report(QStringLiteral("QRRgPlan1"))
        , TabRP(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Rechplan.DB")))
    {
        title = QStringLiteral("Druck Rechnungsvorschau");
        orientation = QPageLayout::Landscape;
        dataSet = TabRP.get();
        SetUpFormTable(*TabRP, {"TabRP"});
        // Comes last because design passes TabRP to the column layout.
        design();
    }

    std::unique_ptr<Table> TabRP;

    void RunReport(bool preview)
    {
        // Declared before the open, so the guard's scope covers opening, positioning and output.
        CloseTablesGuard closing({TabRP.get()});
        TabRP->open();
        TabRP->first();
        OutputReportForm(*this, preview);
    }

private:
    void design()
    {
        FormDesigner d(*this);
        LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 16));
        d.companyText(QStringLiteral("F_Listenkopf"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 267, 15));

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 10);
        Bold(Size(d.label(QStringLiteral("Lb_Titel"), QStringLiteral("Rechnungsplan für die Zeit "),
                      Mm(0, 2, 70, 6)),
            12));
        // Stays empty here; RunRechplan1Report finds this label by its name and fills in the
        // period. It starts at 70, exactly where the fixed heading text ends.
        Bold(Size(d.label(QStringLiteral("Lb_Titel2"), QString(), Mm(70, 2, 100, 6)), 12));
        d.label(QStringLiteral("Lb_Datum"), QStringLiteral("Datum:"), Mm(210, 3, 14, 4));
        d.sysData(QStringLiteral("QRSysDatum"), SysDataKind::Date, Mm(224, 3, 43, 4));

        ReportBand* header = LineBelow(d.band(QStringLiteral("QRBand1"), BandType::ColumnHeader, 6));
        ReportBand* rows = d.band(QStringLiteral("DetailBand1"), BandType::Detail, 4.5);
        // One description array feeds both bands, which keeps headings and values aligned.
        PlaceAmountColumns(d, header, rows, TabRP.get(), kRechplanColumns);

        d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 7);
        Right(d.label(QStringLiteral("Lb_Listenende"), QStringLiteral("Ende der Liste"), Mm(187, 2, 80, 4)));

        d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 7);
        d.label(QStringLiteral("Lb_Seite"), QStringLiteral("Seite"), Mm(237, 2, 12, 4));
        d.sysData(QStringLiteral("QRPageNo"), SysDataKind::PageNumber, Mm(249, 2, 18, 4));
    }
};

} // namespace

std::unique_ptr<Report> CreateTQRRgPlan1()
{
    return std::make_unique<TQRRgPlan1>();
}

void RunRechplan1Report(bool preview, const QString& periodText, const QString& layoutFile)
{
    RunReportEntry<TQRRgPlan1>(layoutFile, [&](TQRRgPlan1& report) {
        // The caption has to be set before RunReport, which produces the output. The result of
        // element is used without a null check, so the name must match the one given in design.
        report.element(QStringLiteral("Lb_Titel2"))->caption = periodText;
        report.RunReport(preview);
    });
}
