/*
 * Prints the headers of one document table as a list with a closing line of sums. The constructor
 * builds the design, the record filter and the print handlers around a table that has no file name
 * yet. RunReport() then points that table at the caller's file, opens it, switches off the
 * elements whose field it lacks, and prints. Columns, sums and design are tied together by element
 * names.
 */
#include "core/data/CommonDB.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/AmountListParts.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/sales/DocumentListReports.h"

// The billing list (form type 81000): one line per marked header of the document table the
// caller names (every incoming invoice), with net, VAT and gross and their sums.

namespace
{

// Each entry gives heading, caption, line element, field, left, top, width and flags. The amount
// columns join without gaps: 128 + 18 = 146, 146 + 16 = 162, 162 + 18 = 180, the full print width.
// The last two entries have no heading and sit at 5 mm, under the first row, switched off.
const AmountColumn kFaktListColumns[] = {
    {"L_RgDatum", "Rg-Datum", "R_RgDatum", "R_DatumDruck", 0, 0, 17, acDate},
    {"L_RgNr", "Rg-Nr.", "R_RgNr", "R_Nr", 17, 0, 19},
    {"lbKundenNr", "KD-Nr", "R_KundenNr", "R_KundenNr", 36, 0, 11, acRight},
    {"lb_Kundenname", "Kundenbezeichnung", "R_KundenName", "R_KMatch", 48, 0, 34},
    {"L_ObjektNr", "Obj-Nr", "R_ObjektNr", "R_ObjektNr", 82, 0, 11, acRight},
    {"L_ObjektName", "Objektbezeichnung", "R_ObjektName", "R_OMatch", 94, 0, 34},
    {"L_Netto", "Netto", "R_Netto", "R_Netto", 128, 0, 18, acRight},
    {"L_Mwst", "Mwst", "R_Mwst", "R_Mwst", 146, 0, 16, acRight},
    {"L_Brutto", "Brutto", "R_Brutto", "R_Brutto", 162, 0, 18, acRight},
    {nullptr, nullptr, "R_DatumErstell", "R_DatumErstell", 0, 5, 20, acDate | acOff},
    {nullptr, nullptr, "R_DatumFaelligkeit", "R_FaelligDatum", 20, 5, 20, acDate | acOff},
};

// Pairs the line element to be summed with the summary label that prints the sum. The first names
// must occur in kFaktListColumns and the second in the summary band of design().
const PrintedSum kFaktListSums[]
    = {{"R_Netto", "L_SummeNetto"}, {"R_Mwst", "L_SummeMwst"}, {"R_Brutto", "L_SummeBrutto"}};

class TQR_FaktList01 : public Report
{
public:
    TQR_FaktList01()
        : Report(QStringLiteral("QR_FaktList01"))
        , TabList(std::make_unique<Table>())
    {
        title = QStringLiteral("Liste Fakturaformulare");
        dataSet = TabList.get();
        SetUpFormTable(*TabList, {"TabList"});
        TabList->setDatabaseName(QStringLiteral("TuloDB"));
        // Lets through only records marked in R_Selected; false is the fallback when no value can
        // be read. The handler stays attached when RunReport() turns filtering off and then has no
        // say.
        TabList->onFilterRecord = [](Table& t, bool& accept) {
            accept = FieldAsBoolDef(&t, QStringLiteral("R_Selected"), false);
        };
        TabList->setFiltered(true);
        // The design comes first, because the next two statements attach handlers to elements by
        // name.
        design();
        ConnectPrintedSums(*this, kFaktListSums, sums_);
        element(QStringLiteral("QRDatum"))->onPrint
            = [](ReportElement&, QString& text) { text = PrintDateTimeText(); };
    }

    std::unique_ptr<Table> TabList;

    // Meant for one run per object: the title suffix is appended to the caption, and neither the
    // filter nor the switched-off elements are set back. A second call would print both suffixes
    // in the title.
    void RunReport(const QString& titleSuffix, const QString& indexName, const QString& tableName,
        const QString& databaseName, bool preview)
    {
        CloseTablesGuard closing({TabList.get()});
        // Index, file and database are changed on a closed table and take effect with open()
        // below.
        TabList->close();
        TabList->setIndexName(indexName);
        TabList->setTableName(tableName);
        TabList->setDatabaseName(databaseName);
        // Incoming invoices are listed whether marked or not.
        if (tableName.toUpper() == QLatin1String("ERKOPF.DB"))
            TabList->setFiltered(false);
        TabList->open();
        // Not every header table has every field: such an element prints nothing.
        for (ReportComponent* c : components())
            if (!c->isBand()) {
                // The isBand() test above makes the cast valid, since components() also returns
                // bands. Comparing dataSet leaves labels and elements of other sources alone. A
                // table without R_OMatch, for example, loses only the values of that column. This
                // has to follow open(), which decides which fields there are.
                auto* e = static_cast<ReportElement*>(c);
                if (e->dataSet == TabList.get() && !TabList->findField(e->dataField))
                    e->enabled = false;
            }
        ReportElement* titleLabel = element(QStringLiteral("L_Titel"));
        titleLabel->caption += QLatin1Char(' ') + titleSuffix;
        OutputReportForm(*this, preview);
    }

private:
    void design()
    {
        FormDesigner d(*this);
        LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 16));
        d.companyText(QStringLiteral("F_Listenkopf"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 180, 15));

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 10);
        Bold(
            Size(d.label(QStringLiteral("L_Titel"), QStringLiteral("Listenausdruck"), Mm(0, 2, 110, 6)), 12));
        d.label(QStringLiteral("L_Datum"), QStringLiteral("Druckdatum:"), Mm(120, 3, 20, 4));
        d.label(QStringLiteral("QRDatum"), QString(), Mm(140, 3, 40, 4));

        ReportBand* header = LineBelow(d.band(QStringLiteral("QRBand1"), BandType::ColumnHeader, 6));
        ReportBand* rows = d.band(QStringLiteral("DetailBand1"), BandType::Detail, 4.5);
        PlaceAmountColumns(d, header, rows, TabList.get(), kFaktListColumns);
        // The reserve elements belong in the detail band, so it is made current again after the
        // columns were placed in two bands.
        d.setCurrent(rows);
        d.reserves(1, 3, Mm(40, 5, 30, 4), false, QStringLiteral("Reserve"));

        LineBelow(d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 8));
        Bold(d.label(QStringLiteral("L_Gesamt"), QStringLiteral("Gesamtstand"), Mm(94, 2, 30, 4)));
        // Each sum ends 1 mm before the right edge of its column: 145 for net, 161 for VAT and 179
        // for gross. Moving a column means moving its sum as well.
        Bold(Right(d.label(QStringLiteral("L_SummeNetto"), QString(), Mm(124, 2, 21, 4))));
        Bold(Right(d.label(QStringLiteral("L_SummeMwst"), QString(), Mm(146, 2, 15, 4))));
        Bold(Right(d.label(QStringLiteral("L_SummeBrutto"), QString(), Mm(162, 2, 17, 4))));

        d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 8);
        d.pageNumber({.number = "QRSeite"});
    }

    // Storage for the running sums, a member so that it lasts as long as the handlers that use it.
    std::vector<double> sums_;
};

} // namespace

// Returns the design with its handlers but without an opened table; the caller owns it.
std::unique_ptr<Report> CreateTQR_FaktList01()
{
    return std::make_unique<TQR_FaktList01>();
}

void RunFaktList01Report(bool preview, const QString& titleSuffix, const QString& layoutFile,
    const QString& indexName, const QString& tableName, const QString& databaseName)
{
    RunReportEntry<TQR_FaktList01>(layoutFile, [&](TQR_FaktList01& report) {
        report.RunReport(titleSuffix, indexName, tableName, databaseName, preview);
    });
}
