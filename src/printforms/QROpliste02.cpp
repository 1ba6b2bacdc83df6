/*
 * Prints the rows of OPZahl.db for a single open item. Which item that is follows from the record
 * TabOposten of the data module stands on, because the payments table is its detail through R_Nr.
 * The constructor links the table and builds the form, RunReport opens the table and outputs it,
 * and the entry function passes the busy flag and layout file on. Everything but the payment rows,
 * including the closing figures, is read from the TabOposten record.
 */
#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/AmountListParts.h"
#include "printforms/DocumentListReports.h"
#include "printforms/ReportFormDesign.h"
#include "printforms/ReportFormFrame.h"

// The payments received for the open item the open-receivables window shows (form type 67000),
// with the invoice data and the stored sums of the open item.

namespace
{

// Shared by successive runs, which a member could not be, since RunReportEntry needs the flag
// before it passes a report to the lambda.
bool OpListe02Busy = false;

// Owns only the payments table. The item's table belongs to the data module and is merely referred
// to, so a run depends on that table's current record and must not be started while it stands on a
// different item.
class TQR_OpListe2 : public Report
{
public:
    TQR_OpListe2()
        : Report(QStringLiteral("QR_OpListe2"))
        , TabZahl(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("OPZahl.db")))
    {
        title = QStringLiteral("Druck Zahlungseingänge");
        // A plain pointer; TabZahl keeps the ownership and must stay alive as long as the report
        // prints from it.
        dataSet = TabZahl.get();
        TabZahl->setObjectName(QStringLiteral("TabZahl"));
        TabZahl->setReadOnly(true);
        // I_RgNo is the index through which the master's R_Nr selects the payments, so index and
        // master field have to fit each other.
        TabZahl->setIndexName(QStringLiteral("I_RgNo"));
        TabZahl->setMasterFields(QStringLiteral("R_Nr"));
        // The check lets the form be constructed without a data module; there is then no item to
        // tie the payments to.
        if (DataModule1)
            TabZahl->setMasterSource(DataModule1->TabOposten);
        // Must precede the lookup of QRDatum, which exists only once the layout is built. That
        // label has no caption of its own and gets its text from the hook.
        design();
        element(QStringLiteral("QRDatum"))->onPrint
            = [](ReportElement&, QString& text) { text = PrintDateTimeText(); };
    }

    std::unique_ptr<Table> TabZahl;

    void RunReport(bool preview)
    {
        // Stands before the open so that opening and output both fall within its scope.
        CloseTablesGuard closing({TabZahl.get()});
        TabZahl->open();
        OutputReportForm(*this, preview);
    }

private:
    // Builds the bands from top to bottom. A field belongs to the band created last before it, so
    // the order of the calls decides where it prints.
    void design()
    {
        FormDesigner d(*this);
        Table* op = DataModule1 ? DataModule1->TabOposten : nullptr;
        const auto title12 = [](ReportElement* e) { return Bold(Size(e, 12)); };
        // Binds a field to the open item. Payment fields must not use it, as they come from
        // TabZahl.
        const auto text = [&](const char* name, const char* field, const QRect& r) {
            return d.text(QString::fromLatin1(name), op, QString::fromLatin1(field), r);
        };

        LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 13));
        d.companyText(QStringLiteral("F_Listenkopf"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 180, 12));

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 44);
        title12(d.label(
            QStringLiteral("L_Titel"), QStringLiteral("Zahlungseingänge zu Rechnung"), Mm(0, 2, 66, 6)));
        // A switched-off second title at top 9, below the visible one; it would need room above
        // the invoice data at top 11 if it were shown.
        Off(title12(d.label(
            QStringLiteral("QRLabel19"), QStringLiteral("Zahlungseingänge zu Rechnung"), Mm(0, 9, 66, 6))));
        title12(text("R_Nr", "R_Nr", Mm(67, 2, 25, 6)));
        title12(d.label(QStringLiteral("L_Vom"), QStringLiteral("vom"), Mm(93, 2, 10, 6)));
        Masked(title12(text("R_RgDatum", "R_DatumDruck", Mm(104, 2, 25, 6))), QStringLiteral("dd.mm.yyyy"));
        d.label(QStringLiteral("L_Datum"), QStringLiteral("Druckdatum:"), Mm(130, 3, 18, 4));
        d.label(QStringLiteral("QRDatum"), QString(), Mm(148, 3, 32, 4));
        Bold(
            d.label(QStringLiteral("L_Rechnungsdaten"), QStringLiteral("Rechnungsdaten:"), Mm(0, 11, 40, 4)));
        d.label(QStringLiteral("L_Kunde"), QStringLiteral("Kunde"), Mm(0, 16, 16, 4));
        // Customer and object names are taken from the item's own record, so no customer or object
        // table has to be open.
        text("K_KundenNr", "R_KundenNr", Mm(16, 16, 14, 4));
        text("K_KundenName", "R_KMatch", Mm(31, 16, 60, 4));
        d.label(QStringLiteral("L_Objekt"), QStringLiteral("Objekt"), Mm(0, 21, 16, 4));
        text("K_ObjektNr", "R_ObjektNr", Mm(16, 21, 14, 4));
        text("K_Name", "R_OMatch", Mm(31, 21, 60, 4));
        const char* const amounts[][3] = {{"L_Netto", "Netto", "K_Netto"}, {"L_Mwst", "Mwst", "K_Mwst"},
            {"L_Brutto", "Brutto", "K_Brutto"}};
        // Runs parallel to amounts: the same index picks caption and field. For i = 2 that is
        // Brutto with R_Brutto at top 11 + 5 * 2 = 21, and the due date follows at 26.
        const char* const fields[] = {"R_Netto", "R_Mwst", "R_Brutto"};
        for (int i = 0; i < 3; ++i) {
            d.label(QString::fromLatin1(amounts[i][0]), QString::fromLatin1(amounts[i][1]),
                Mm(100, 11 + 5 * i, 20, 4));
            Right(text(amounts[i][2], fields[i], Mm(120, 11 + 5 * i, 25, 4)));
        }
        d.label(QStringLiteral("L_FaelligAm"), QStringLiteral("Fällig am:"), Mm(100, 26, 20, 4));
        Masked(Right(text("K_FaelligDatum", "R_FaelligDatum", Mm(120, 26, 25, 4))),
            QStringLiteral("dd.mm.yyyy"));
        d.label(QStringLiteral("L_ZahlBed"), QStringLiteral("Zahlungsbedingungen"), Mm(0, 31, 34, 4));
        text("R_Zahlbed", "R_ZahlBed", Mm(34, 31, 146, 4));

        LineBelow(d.band(QStringLiteral("QRBand1"), BandType::ColumnHeader, 6));
        Bold(d.label(QStringLiteral("L_Zahldatum"), QStringLiteral("Zahldatum"), Mm(0, 1, 20, 4)));
        // Same left and width as the payment amount in the detail band, 21 to 46, so caption and
        // figures share their right edge.
        Bold(Right(d.label(QStringLiteral("L_Zahlbetrag"), QStringLiteral("Zahlbetrag"), Mm(21, 1, 25, 4))));
        Bold(d.label(QStringLiteral("L_Bemerkung"), QStringLiteral("Bemerkung"), Mm(50, 1, 100, 4)));

        d.band(QStringLiteral("DetailBand1"), BandType::Detail, 4.5);
        Masked(
            d.text(QStringLiteral("S_Zahldatum"), TabZahl.get(), QStringLiteral("OZ_Datum"), Mm(0, 0, 20, 4)),
            QStringLiteral("dd.mm.yyyy"));
        Right(d.text(
            QStringLiteral("S_Zahlbetrag"), TabZahl.get(), QStringLiteral("OZ_Betrag"), Mm(21, 0, 25, 4)));
        d.text(QStringLiteral("S_Bemerkung"), TabZahl.get(), QStringLiteral("OZ_Comment"), Mm(50, 0, 100, 4));

        LineBelow(d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 16));
        // Pairs by index with sumFields, so a new line needs an entry in both and a higher loop
        // limit. The tops are 2, 6.5 and 11; the last line ends at 15, and the band height of 16
        // leaves no room for a fourth.
        const char* const sums[][3] = {{"L_SummeZahlung", "Summe Zahlungen", "K_Zahlsumme"},
            {"L_SummeOffen", "Offenstand", "K_OffenSumme"},
            {"L_Mahnungen", "Mahnungen bisher", "K_Mahnungen"}};
        const char* const sumFields[] = {"O_ZahlSumme", "O_OffenSumme", "O_Mahnungen"};
        for (int i = 0; i < 3; ++i) {
            Bold(d.label(
                QString::fromLatin1(sums[i][0]), QString::fromLatin1(sums[i][1]), Mm(0, 2 + 4.5 * i, 30, 4)));
            Bold(Right(text(sums[i][2], sumFields[i], Mm(32, 2 + 4.5 * i, 25, 4))));
        }

        d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 8);
        d.label(QStringLiteral("L_Seite"), QStringLiteral("Seite"), Mm(150, 2, 12, 4));
        d.sysData(QStringLiteral("QRSeite"), SysDataKind::PageNumber, Mm(162, 2, 18, 4));
    }
};

} // namespace

// Only constructs the form; the payments table is opened in RunReport.
std::unique_ptr<Report> CreateTQR_OpListe2()
{
    return std::make_unique<TQR_OpListe2>();
}

void RunOpliste02Report(bool preview, const QString& layoutFile)
{
    // The lambda refers to the local preview parameter and must not outlive this call.
    RunReportEntry<TQR_OpListe2>(
        OpListe02Busy, layoutFile, [&](TQR_OpListe2& report) { report.RunReport(preview); });
}
