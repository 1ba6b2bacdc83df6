/*
 * Builds and prints the account statement of open items over its own read-only table on OpKopf.DB.
 * The constructor sets up the table and its filter, lets design create the bands and elements,
 * then attaches the summing and printing hooks to those elements by name, so the names in the
 * column tables, design and the constructor have to agree. During printing the row amounts are
 * gathered in sums_, which the summary band shows. RunReport reopens the table for each run.
 */
#include "printforms/OpStatementReport.h"

#include "core/data/Datamod1.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "platform/db/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/AmountListParts.h"
#include "printforms/ReportFormDesign.h"
#include "printforms/ReportFormFrame.h"

namespace
{

// Columns 3 and 4 name the object (customer statement) or the customer (object statement).
const AmountColumn kStatementObjectColumns[] = {
    {"L_ObjektNr", "Obj-Nr", "R_ObjektNr", "R_ObjektNr", 34, 0, 11, acRight},
    {"L_ObjektName", "Objektbezeichnung", "R_ObjektName", "R_OMatch", 46, 0, 44},
};
// Like the object columns, these fill the gap the common columns leave: R_RgNr ends at 17 + 17 =
// 34, and the name ends at 46 + 44 = 90, where R_Netto begins.
const AmountColumn kStatementCustomerColumns[] = {
    {"L_KundenNr", "Kd.Nr", "R_KundenNr", "R_KundenNr", 34, 0, 11, acRight},
    {"L_KundenName", "Kundenname", "R_KundenName", "R_KMatch", 46, 0, 44},
};
const AmountColumn kStatementColumns[] = {
    {"L_RgDatum", "Rg-Datum", "R_RgDatum", "R_DatumDruck", 0, 0, 17, acDate},
    {"L_RgNr", "Rg-Nr.", "R_RgNr", "R_Nr", 17, 0, 17},
    {"L_Netto", "Netto", "R_Netto", "R_Netto", 90, 0, 18, acRight},
    {"L_Mwst", "Mwst", "R_Mwst", "R_Mwst", 108, 0, 18, acRight},
    {"L_Brutto", "Brutto", "R_Brutto", "R_Brutto", 126, 0, 18, acRight},
    {"L_Zahlung", "Zahlungen", "R_Zahlung", "O_ZahlSumme", 144, 0, 18, acRight},
    {"L_Offen", "Offen", "R_Offen", "O_OffenSumme", 162, 0, 18, acRight},
    {nullptr, nullptr, "R_Mahnungen", "O_Mahnungen", 0, 5, 12, acRight | acOff},
};

} // namespace

OpStatementReport::OpStatementReport(bool perCustomer)
    : Report(QString::fromLatin1(perCustomer ? "QR_OpListe3" : "QR_OpListe4"))
    , TabOP(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("OpKopf.DB")))
{
    title = QString::fromUtf8(perCustomer ? "Druck OP-Kontoauszug Kunde" : "Druck OP-Kontoauszug Objekt");
    dataSet = TabOP.get();
    TabOP->setObjectName(QStringLiteral("TabOP"));
    TabOP->setReadOnly(true);
    TabOP->setIndexName(QStringLiteral("R_IDatumNr"));
    // perCustomer changes only the report name, title and layout, so the restriction to one
    // customer or object has to come from MatchOPFilter.
    TabOP->onFilterRecord = [](Table& t, bool& accept) { accept = MatchOPFilter(t); };
    TabOP->setFiltered(true);
    design(perCustomer);
    // Without the reset, a second output of the same report would add to the totals of the first.
    beforePrint = [this](Report&) {
        for (double& s : sums_)
            s = 0;
    };
    // Both lists and sums_ share one index: 3 ties R_Zahlung to sums_[3] and L_SummeZahlung. A
    // change of order has to be made in both lists.
    const char* const amounts[] = {"R_Netto", "R_Mwst", "R_Brutto", "R_Zahlung", "R_Offen"};
    const char* const sums[]
        = {"L_SummeNetto", "L_SummeMwst", "L_SummeBrutto", "L_SummeZahlung", "L_SummeOffen"};
    for (int i = 0; i < 5; ++i) {
        AddPrintedAmount(element(QString::fromLatin1(amounts[i])), &sums_[i]);
        PrintSum(element(QString::fromLatin1(sums[i])), &sums_[i]);
    }
    // Runs when the label is printed, so the time is that of the output and not of the
    // construction.
    element(QStringLiteral("QRDatum"))->onPrint
        = [](ReportElement&, QString& text) { text = PrintDateTimeText(); };
}

OpStatementReport::~OpStatementReport() = default;

void OpStatementReport::RunReport(bool preview)
{
    // Stands before open, so that its destructor also runs when open or the output throws.
    CloseTablesGuard closing({TabOP.get()});
    TabOP->close();
    TabOP->setDatabaseName(QStringLiteral("TuloDB"));
    TabOP->open();
    OutputReportForm(*this, preview);
}

void OpStatementReport::design(bool perCustomer)
{
    FormDesigner d(*this);
    // The customer or object of the open item the window shows.
    Table* shown = DataModule1 ? DataModule1->TabOposten : nullptr;

    LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 13));
    d.companyText(QStringLiteral("F_Listenkopf"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 180, 12));

    d.band(QStringLiteral("TitleBand1"), BandType::Title, 16);
    Bold(Size(d.label(QStringLiteral("L_Titel"), QStringLiteral("Kontoauszug"), Mm(0, 2, 50, 6)), 12));
    d.label(QStringLiteral("L_Datum"), QStringLiteral("Druckdatum:"), Mm(122, 3, 20, 4));
    d.label(QStringLiteral("QRDatum"), QString(), Mm(142, 3, 38, 4));
    // The heading reads the window's table, not TabOP: it follows the record the window stands on,
    // whatever rows are printed.
    if (perCustomer) {
        d.label(QStringLiteral("L_Kunde"), QStringLiteral("Kunde"), Mm(0, 10, 16, 4));
        d.text(QStringLiteral("R_KundenNr"), shown, QStringLiteral("R_KundenNr"), Mm(16, 10, 14, 4));
        d.text(QStringLiteral("R_KundenName"), shown, QStringLiteral("R_KMatch"), Mm(32, 10, 90, 4));
    } else {
        d.label(QStringLiteral("L_Objekt"), QStringLiteral("Objekt"), Mm(0, 10, 16, 4));
        d.text(QStringLiteral("R_ObjektNr"), shown, QStringLiteral("R_ObjektNr"), Mm(16, 10, 14, 4));
        d.text(QStringLiteral("R_ObjektName"), shown, QStringLiteral("R_OMatch"), Mm(32, 10, 90, 4));
    }

    ReportBand* header = LineBelow(d.band(QStringLiteral("QRBand1"), BandType::ColumnHeader, 6));
    ReportBand* rows = d.band(QStringLiteral("DetailBand1"), BandType::Detail, 4.5);
    PlaceAmountColumns(d, header, rows, TabOP.get(), kStatementColumns);
    // Each row names the party the title leaves out: the object on a customer's statement, the
    // customer on an object's.
    PlaceAmountColumns(d, header, rows, TabOP.get(),
        perCustomer ? std::span<const AmountColumn>(kStatementObjectColumns)
                    : std::span<const AmountColumn>(kStatementCustomerColumns));

    LineBelow(d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 8));
    Bold(d.label(QStringLiteral("L_Gesamt"), QStringLiteral("Gesamtstand"), Mm(46, 2, 40, 4)));
    const char* const sums[]
        = {"L_SummeNetto", "L_SummeMwst", "L_SummeBrutto", "L_SummeZahlung", "L_SummeOffen"};
    // The left edges 90, 108, 126, 144 and 162 are those of the amount columns, so a column moved
    // there needs its sum moved here. The captions stay empty because PrintSum supplies the text.
    for (int i = 0; i < 5; ++i)
        Bold(Right(d.label(QString::fromLatin1(sums[i]), QString(), Mm(90 + 18 * i, 2, 17, 4))));

    d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 8);
    d.label(QStringLiteral("L_Seite"), QStringLiteral("Seite"), Mm(150, 2, 12, 4));
    d.sysData(QStringLiteral("QRSeite"), SysDataKind::PageNumber, Mm(162, 2, 18, 4));
}
