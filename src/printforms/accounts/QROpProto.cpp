/*
 * Builds and prints the invoice journal as a banded report over one table. The constructor first
 * lays out bands and labels, then attaches the print events, which find those labels by name. A
 * run picks index and filter, opens the table and hands the report to the output; while it prints,
 * the detail event adds each row into an array of twelve sums, and the summary labels read that
 * array. Field list, label list and array share one index, so a change in one must be made in all
 * three.
 */
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/AmountListParts.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/sales/DocumentListReports.h"

// The outgoing-document journal (form type 37000) of the marked rows of raliste.db, with its sums
// in total and by VAT key; credit notes and incoming invoices count negative in the sums while
// their rows print the stored amounts.

namespace
{

// After the journal's columns, switched off: the amounts by VAT key and the booking data.
const AmountColumn kOpProtoColumns[] = {
    {"L_ZahlartName", "Zahlungsart", "R_Zahlartbezeich", "Zahlartname", 0, 5, 20, acOff},
    {"L_Buchtext", "Buchungstext", "R_Buchungstext", "R_Buchtext", 20, 5, 20, acOff},
    {"L_ErloesKonto", "Erlöskonto", "R_ErloesKonto", "R_FibuKonto2", 40, 5, 20, acOff},
    {"L_DebitorenKonto", "Debitor", "R_DebitorenKonto", "R_FKontoNr", 60, 5, 20, acOff},
    {"L_Netto0", "Netto 0 %", "R_Netto0", "R_Netto0", 80, 5, 20, acRight | acOff},
    {"L_NettoVoll", "Netto 16 %", "R_NettoVoll", "R_Netto1", 100, 5, 20, acRight | acOff},
    {"L_NettoHalb", "Netto 7 %", "R_NettoHalb", "R_Netto2", 120, 5, 20, acRight | acOff},
    {"L_Brutto0", "Brutto 0 %", "R_Brutto0", "R_Brutto0", 140, 5, 20, acRight | acOff},
    {"L_BruttoVoll", "Brutto 16 %", "R_BruttoVoll", "R_Brutto1", 160, 5, 20, acRight | acOff},
    {"L_BruttoHalb", "Brutto 7 %", "R_BruttoHalb", "R_Brutto2", 0, 10, 20, acRight | acOff},
    {"L_Mwst0", "Mwst 0 %", "R_Mwst0", "R_Mwst0", 20, 10, 20, acRight | acOff},
    {"L_MwstVoll", "Mwst 16 %", "R_Mwst_voll", "R_Mwst1", 40, 10, 20, acRight | acOff},
    {"L_MwstHalb", "Mwst 7 %", "R_Mwst_halb", "R_Mwst2", 60, 10, 20, acRight | acOff},
    {"L_Kostenstelle1", "Kostenstelle 1", "R_Kostenstelle1", "R_KKostenstelle1", 80, 10, 20, acOff},
    {"L_Kostenstelle2", "Kostenstelle 2", "R_Kostenstelle2", "R_KKostenstelle2", 100, 10, 20, acOff},
    {nullptr, nullptr, "R_Faelligdatum", "R_FaelligDatum", 120, 10, 20, acDate | acOff},
    {nullptr, nullptr, "R_Satzart", "R_Satzart", 140, 10, 10, acOff},
    {nullptr, nullptr, "R_Markiert", "R_Selected", 150, 10, 10, acOff},
    {nullptr, nullptr, "R_Zahlart", "R_Zahlart", 160, 10, 10, acOff},
    {nullptr, nullptr, "R_RefRgNo", "R_NrNum", 170, 10, 10, acOff},
};

// The sums in the order the rows add them: total, then by VAT key 0, 1, 2.
const char* const kOpProtoSumFields[] = {"R_Netto", "R_Netto0", "R_Netto1", "R_Netto2", "R_Brutto",
    "R_Brutto0", "R_Brutto1", "R_Brutto2", "R_Mwst", "R_Mwst0", "R_Mwst1", "R_Mwst2"};
// Entry i shows the sum of entry i in kOpProtoSumFields: index 5, for example, pairs R_Brutto0
// with L_SummeBrutto0. The names must also match the labels that design() creates, because
// connectEvents() looks them up by these strings.
const char* const kOpProtoSumLabels[]
    = {"L_SummeNetto", "L_SummeNetto0", "L_SummeNetto1", "L_SummeNetto2", "L_SummeBrutto", "L_SummeBrutto0",
        "L_SummeBrutto1", "L_SummeBrutto2", "L_SummeMwst", "L_SummeMwst0", "L_SummeMwst1", "L_SummeMwst2"};

// The report owns its table and its sums. The handlers set in connectEvents() capture this object,
// so they depend on it staying in place while it prints.
class TQR_OpProto : public Report
{
public:
    TQR_OpProto()
        : Report(QStringLiteral("QR_OpProto"))
        , TabRAliste(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("RAListe.DB")))
    {
        title = QStringLiteral("Druck Rechnungsausgangsliste");
        dataSet = TabRAliste.get();
        // The form table gets its key index here, before design() binds the columns to it.
        SetUpFormTable(*TabRAliste, {"TabRAliste", "R_INr"});
        // The payment name is no stored field: R_Zahlart is looked up as ZA_ID and yields ZA_Text.
        // The lookup table belongs to DataModule1, so without that module the field is not added.
        if (DataModule1)
            TabRAliste->addLookupField(QStringLiteral("Zahlartname"), ftString, 30,
                QStringLiteral("R_Zahlart"), DataModule1->TabZahlart, QStringLiteral("ZA_ID"),
                QStringLiteral("ZA_Text"));
        // The order matters: connectEvents() fetches bands and labels by name, and they exist only
        // after design().
        design();
        connectEvents();
    }

    // Owned here; dataSet and the column placement get the bare pointer only.
    std::unique_ptr<Table> TabRAliste;
    // Index 0 is the net total and 1 to 3 net by VAT key; 4 to 7 hold gross and 8 to 11 VAT in the
    // same way.
    double Sums[12] = {};

    // Sets order and filter while the table is closed, opens it, then outputs. An index name the
    // table doesn't have is not an error; the list then falls back to the order by R_INr.
    void RunReport(const QString& title, const QString& indexName, const QString& filter, bool preview)
    {
        // Declared first, so it is destroyed last, after the output has finished reading the rows.
        CloseTablesGuard closing({TabRAliste.get()});
        // Callers may ask for the customer order by R_IKundenNr; the index that serves it is
        // called R_IKundeObj.
        const QString wanted
            = indexName == QLatin1String("R_IKundenNr") ? QStringLiteral("R_IKundeObj") : indexName;
        TabRAliste->close();
        QString order = QStringLiteral("R_INr");
        // Only a name found among the table's own indexes replaces the default. The check for an
        // empty name keeps a nameless index from matching an empty request.
        for (const TIndexDef& def : TabRAliste->indexDefs())
            if (!def.name.isEmpty() && def.name == wanted)
                order = def.name;
        TabRAliste->setIndexName(order);
        // The extra filter in brackets: an OR in it must not let unmarked rows in.
        QString text = QStringLiteral("R_Selected='true'");
        // An empty filter adds nothing, as a pair of empty brackets would not be a valid
        // condition.
        if (!filter.isEmpty())
            text += QStringLiteral(" AND (") + filter + QLatin1Char(')');
        TabRAliste->setFilter(text);
        TabRAliste->setFiltered(true);
        TabRAliste->open();
        // This is the parameter, which hides the report's own title member. When it is empty, the
        // caption from design() stays.
        if (!title.isEmpty())
            element(QStringLiteral("L_Titel2"))->caption = title;
        OutputReportForm(*this, preview);
    }

private:
    // Creates bands and labels in millimetres. Each label goes to the designer's current band, so
    // the calls must stay below the band they belong to.
    void design()
    {
        FormDesigner d(*this);
        const auto title12 = [](ReportElement* e) { return Bold(Size(e, 12)); };

        LineBelow(d.band(QStringLiteral("QRBand4"), BandType::PageHeader, 16));
        Size(d.companyText(
                 QStringLiteral("F_Listenkopf"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 180, 15)),
            13);

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 20);
        title12(
            d.label(QStringLiteral("L_Titel"), QStringLiteral("Rechnungsausgangsliste"), Mm(0, 2, 70, 6)));
        d.label(QStringLiteral("L_Titel2"), QStringLiteral("Übernahme Rechnungsdaten in OP-Liste"),
            Mm(72, 3, 108, 4));
        d.label(QStringLiteral("L_Druckdatum"), QStringLiteral("Übernahmedatum:"), Mm(0, 10, 26, 4));
        d.label(QStringLiteral("U_Datum"), QString(), Mm(26, 10, 40, 4));
        d.label(QStringLiteral("L_Von"), QStringLiteral("vom"), Mm(0, 15, 8, 4));
        d.label(QStringLiteral("L_DatumVon"), QString(), Mm(8, 15, 22, 4));
        d.label(QStringLiteral("L_Bis"), QStringLiteral("bis"), Mm(31, 15, 6, 4));
        d.label(QStringLiteral("L_DatumBis"), QString(), Mm(37, 15, 22, 4));

        ReportBand* header = LineBelow(d.band(QStringLiteral("QRBand1"), BandType::ColumnHeader, 6));
        ReportBand* rows = d.band(QStringLiteral("QRSubDetail1"), BandType::Detail, 4.5);
        // Both column sets go into the same header and detail bands, the common journal columns
        // first and this report's extra ones after them.
        PlaceAmountColumns(d, header, rows, TabRAliste.get(), DocumentJournalColumns());
        PlaceAmountColumns(d, header, rows, TabRAliste.get(), kOpProtoColumns);
        // Makes the column header current again, so that the reserve labels land there and not in
        // the detail band.
        d.setCurrent(header);
        // Six spare captions, 30 mm apart: L_Reserve30 starts at 0 mm and L_Reserve35 at 150 mm.
        for (int i = 30; i <= 35; ++i)
            Off(Bold(d.label(QStringLiteral("L_Reserve%1").arg(i), QStringLiteral("Reserve%1").arg(i),
                Mm(30 * (i - 30), 11, 29, 4))));

        LineBelow(d.band(QStringLiteral("QRBand2"), BandType::Summary, 22));
        Bold(d.label(QStringLiteral("L_Summen"), QStringLiteral("Summen"), Mm(94, 2, 30, 4)));
        Bold(Right(d.label(QStringLiteral("L_SummeNetto"), QString(), Mm(124, 2, 21, 4))));
        Bold(Right(d.label(QStringLiteral("L_SummeMwst"), QString(), Mm(146, 2, 15, 4))));
        Bold(Right(d.label(QStringLiteral("L_SummeBrutto"), QString(), Mm(162, 2, 17, 4))));
        // The sums by key, each below its bold caption.
        const char* const groups[] = {"Netto", "Brutto", "Mwst"};
        const char* const rates[] = {"0 %", "16 %", "7 %"};
        for (int g = 0; g < 3; ++g)
            for (int k = 0; k < 3; ++k) {
                // Each group takes 60 mm and each key 20 mm. With g = 1 and k = 2 the left edge is
                // 60 + 40 = 100 mm, the caption "Brutto 7 %" and the sum label L_SummeBrutto2, a
                // name that kOpProtoSumLabels must contain.
                const double left = 60 * g + 20 * k;
                Off(Bold(d.label(QStringLiteral("LB_Summe%1%2").arg(QLatin1String(groups[g])).arg(k),
                    QStringLiteral("%1 %2").arg(QLatin1String(groups[g]), QLatin1String(rates[k])),
                    Mm(left, 8, 19, 4))));
                Off(Right(d.label(QStringLiteral("L_Summe%1%2").arg(QLatin1String(groups[g])).arg(k),
                    QString(), Mm(left, 13, 19, 4))));
            }

        d.band(QStringLiteral("QRBand3"), BandType::PageFooter, 8);
        d.pageNumber({.number = "QR_Seite"});
    }

    // Connects the running sums with the labels: reset before the report, add per detail row,
    // print in the summary.
    void connectEvents()
    {
        // The sums live as long as the report object, so a second pass over the same report would
        // otherwise add to the first.
        beforePrint = [this](Report&) {
            for (double& s : Sums)
                s = 0;
        };
        band(QStringLiteral("QRSubDetail1"))->beforePrint = [this](ReportBand&, bool& print) {
            // An empty table has no row to read, so the band is suppressed and nothing is added.
            if (TabRAliste->isEmpty()) {
                print = false;
                return;
            }
            // Any R_Satzart other than 0 turns the sign; the default 0 counts as positive. A row
            // with R_Netto 100.00 and R_Satzart 1 adds -100.00 to Sums[0].
            const double sign = FieldAsIntDef(TabRAliste.get(), QStringLiteral("R_Satzart"), 0) != 0 ? -1 : 1;
            // Each amount is rounded before it is added, so the total is a sum of rounded row
            // amounts and not a rounded total.
            for (int i = 0; i < 12; ++i)
                Sums[i] += RoundMoney(
                    sign * FieldAsFloatDef(TabRAliste.get(), QString::fromLatin1(kOpProtoSumFields[i]), 0));
        };
        // Passes the address and not the value, because all sums are still zero when the events
        // are connected.
        for (int i = 0; i < 12; ++i)
            PrintSum(element(QString::fromLatin1(kOpProtoSumLabels[i])), &Sums[i]);
        // The three date texts are read at print time, so they must be set before the report runs,
        // not before it is created.
        element(QStringLiteral("U_Datum"))->onPrint
            = [](ReportElement&, QString& text) { text = OpProtoTimeText; };
        element(QStringLiteral("L_DatumVon"))->onPrint
            = [](ReportElement&, QString& text) { text = OpProtoDateFromText; };
        element(QStringLiteral("L_DatumBis"))->onPrint
            = [](ReportElement&, QString& text) { text = OpProtoDateToText; };
    }
};

} // namespace

// Gives the caller an unopened report with layout and events in place; index and filter are set
// only by RunReport().
std::unique_ptr<Report> CreateTQR_OpProto()
{
    return std::make_unique<TQR_OpProto>();
}

void RunOpProtoReport(const QString& title, const QString& indexName, const QString& filter, bool preview,
    const QString& layoutFile)
{
    // The lambda borrows the arguments by reference and is therefore valid only during this call.
    RunReportEntry<TQR_OpProto>(
        layoutFile, [&](TQR_OpProto& report) { report.RunReport(title, indexName, filter, preview); });
}
