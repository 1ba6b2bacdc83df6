/*
 * Prints a master-detail list: the report walks TabKopf, a group header introduces each calendar,
 * and a sub-detail band prints the TabDetail records tied to it through I_DefNo. The constructor
 * sets up both tables before design(), which hands their pointers to the elements, and attaches
 * the date handler afterwards, because that looks its element up by name. RunReport() then opens
 * the tables and outputs the form. The class has internal linkage, so other code reaches it
 * through CreateTQRRgInterv() and RunRgintervReport().
 */
#include "core/base/PackedDate.h"
#include "platform/db/table/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/accounts/CostReports.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"

// The billing calendars (form type 64000): each calendar of IvDefH.db in primary order with its
// billing periods from IvDef.DB below it.

namespace
{

class TQRRgInterv : public Report
{
public:
    TQRRgInterv()
        : Report(QStringLiteral("QRRgInterv"))
        , TabKopf(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("IvDefH.db")))
        , TabDetail(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("IvDef.DB")))
    {
        title = QStringLiteral("Druck Rechnungstermine");
        topMargin = bottomMargin = 20;
        // Page 1 carries the list heading in the title band.
        firstPageHeader = false;
        dataSet = TabKopf.get();
        SetUpFormTable(*TabKopf, {"TabKopf"});
        SetUpFormTable(*TabDetail, {"TabDetail", "I_DefCr", TabKopf.get(), "I_DefNo"});
        design();
        // The caption "U_Date" set in design() is only a placeholder; the handler supplies the
        // date when the element prints.
        element(QStringLiteral("U_Date"))->onPrint
            = [](ReportElement&, QString& text) { text = TodayText(); };
    }

    // Members are destroyed in reverse order of declaration, so the detail table goes first, while
    // the master it was linked to still exists.
    std::unique_ptr<Table> TabKopf;
    std::unique_ptr<Table> TabDetail;

    void RunReport(bool preview)
    {
        CloseTablesGuard closing({TabDetail.get(), TabKopf.get()});
        // The master opens and is positioned before the detail table, whose records depend on the
        // current calendar.
        TabKopf->open();
        TabDetail->open();
        TabKopf->first();
        TabDetail->first();
        OutputReportForm(*this, preview);
    }

private:
    void design()
    {
        FormDesigner d(*this);
        d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 18);
        d.companyText(QStringLiteral("F_Listenkopf1"), QStringLiteral("F_REListenKopf"), Mm(0, 0, 180, 12));
        d.reserves(1, 4, Mm(0, 13, 40, 4));

        LineBelow(d.band(QStringLiteral("TitleBand1"), BandType::Title, 26));
        d.companyText(QStringLiteral("F_Listenkopf0"), QStringLiteral("F_REListenKopf"), Mm(0, 0, 180, 12));
        Bold(Size(
            d.label(QStringLiteral("L_Titel"), QStringLiteral("Rechnungs-Termine"), Mm(0, 14, 80, 7)), 14));
        d.label(QStringLiteral("L_Datum"), QStringLiteral("Datum:"), Mm(140, 15, 14, 4));
        d.label(QStringLiteral("U_Date"), QStringLiteral("U_Date"), Mm(155, 15, 25, 4));
        d.reserves(5, 8, Mm(0, 21, 40, 4));

        d.band(QStringLiteral("ColumnHeaderBand1"), BandType::ColumnHeader, 5);
        d.reserves(9, 13, Mm(0, 0, 36, 4));

        // The 12 mm hold two rows, the calendar's number and text at 1 mm and the column headings
        // at 7 mm. Mm() serves here only to convert the height.
        ReportBand* group
            = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("I_DefNo"), Mm(0, 0, 0, 12).height());
        // The band was added through the report and not through the designer, so it has to be made
        // current before the designer can place elements on it.
        d.setCurrent(group);
        Bold(d.label(QStringLiteral("L_Nr"), QStringLiteral("Nr."), Mm(0, 1, 12, 4)));
        Bold(d.text(QStringLiteral("I_DefNo"), TabKopf.get(), QStringLiteral("I_DefNo"), Mm(12, 1, 14, 4)));
        Bold(d.label(QStringLiteral("L_Bezeichnung"), QStringLiteral("Bezeichnung"), Mm(28, 1, 22, 4)));
        Bold(d.text(QStringLiteral("I_Text"), TabKopf.get(), QStringLiteral("I_Comment"), Mm(50, 1, 130, 4)));
        struct Column {
            const char* label;
            const char* caption;
            double left;
        };
        // The headings belong to the group header and so repeat for each calendar. Their left
        // edges 20, 55, 90 and 125 must match those in the dates array below.
        for (const Column& c : {Column{"L_LfdNr", "Lfd. Nr.", 0}, Column{"L_RechDat", "Rechnungsdatum", 20},
                 Column{"L_ErstellDat", "Erstelldatum", 55}, Column{"L_ZeitraumVon", "Zeitraum von", 90},
                 Column{"L_ZeitraumBis", "Zeitraum bis", 125}})
            Bold(d.label(QString::fromLatin1(c.label), QString::fromLatin1(c.caption), Mm(c.left, 7, 33, 4)));
        d.reserves(15, 15, Mm(160, 7, 20, 4));

        d.setCurrent(
            addSubDetail(QStringLiteral("QRSubDetail1"), TabDetail.get(), Mm(0, 0, 0, 4.5).height()));
        Right(d.text(QStringLiteral("I_Nr"), TabDetail.get(), QStringLiteral("Nr"), Mm(0, 0, 12, 4)));
        const struct {
            const char* name;
            const char* field;
            double left;
        } dates[] = {{"I_Rechdat", "BillDate", 20}, {"I_ErstellDat", "CreateDate", 55},
            {"I_ZeitraumVon", "RangeStart", 90}, {"I_ZeitraumBis", "RangeEnd", 125}};
        // Each date is 30 mm wide and the columns are 35 mm apart, for example 20 to 50 and then
        // 55, which leaves a 5 mm gap.
        for (const auto& c : dates)
            Masked(d.text(QString::fromLatin1(c.name), TabDetail.get(), QString::fromLatin1(c.field),
                       Mm(c.left, 0, 30, 4)),
                QStringLiteral("dd.mm.yyyy"));

        PlaceListEnd(d);
        PlaceListPageFooter(d, {.number = "QrSeitenNr"});
    }
};

} // namespace

std::unique_ptr<Report> CreateTQRRgInterv()
{
    return std::make_unique<TQRRgInterv>();
}

void RunRgintervReport(bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRRgInterv>(layoutFile, [&](TQRRgInterv& report) { report.RunReport(preview); });
}
