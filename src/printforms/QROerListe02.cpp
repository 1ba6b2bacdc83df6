/*
 * Prints the rows of ERZahl.db that belong to one payable. The report's own read-only table hangs
 * as a detail on the data module's TabOErKopf, so the record that table stands on decides what is
 * printed; no invoice number is passed in. The constructor links the table and builds the layout,
 * RunReport opens the table and outputs the form, and RunOerListe02Report starts a run through the
 * shared entry template. Header data and sums are read straight from TabOErKopf.
 */
#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/AmountListParts.h"
#include "printforms/OerListReports.h"
#include "printforms/ReportFormDesign.h"
#include "printforms/ReportFormFrame.h"

// The payments made for the payable the open-payables window shows (form type 43000), with the
// invoice data and the stored sums of the payable.

namespace
{

// Kept outside the class because RunReportEntry takes it before it hands a report object to the
// lambda, and successive runs have to share it.
bool OerListe02Busy = false;

class TQR_OerListe2 : public Report
{
public:
    TQR_OerListe2()
        : Report(QStringLiteral("QR_OerListe2"))
        , TabZahl(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("ERZahl.db")))
    {
        title = QStringLiteral("Druck Zahlungen (ER)");
        topMargin = 20;
        bottomMargin = 15;
        leftMargin = 20;
        rightMargin = 10;
        firstPageHeader = true;
        lastPageFooter = true;
        dataSet = TabZahl.get();
        TabZahl->setObjectName(QStringLiteral("TabZahl"));
        TabZahl->setReadOnly(true);
        // Index and master field work as a pair: the R_Nr of the master record is matched through
        // I_RgNo, so a change to one needs a look at the other.
        TabZahl->setIndexName(QStringLiteral("I_RgNo"));
        TabZahl->setMasterFields(QStringLiteral("R_Nr"));
        // Without a data module the form can still be constructed, but the payments then have no
        // master record to follow.
        if (DataModule1)
            TabZahl->setMasterSource(DataModule1->TabOErKopf);
        // Has to come before the element() call below, which finds QRDatum by the name design()
        // gives it.
        design();
        element(QStringLiteral("QRDatum"))->onPrint
            = [](ReportElement&, QString& text) { text = PrintDateTimeText(); };
    }

    std::unique_ptr<Table> TabZahl;

    void RunReport(bool preview)
    {
        // Built before the open, so its scope covers both the opening and the output.
        CloseTablesGuard closing({TabZahl.get()});
        TabZahl->open();
        OutputReportForm(*this, preview);
    }

private:
    // Fields land on the band created last, so each band call must stay ahead of its own fields.
    // Positions are millimetres within the band.
    void design()
    {
        FormDesigner d(*this);
        Table* op = DataModule1 ? DataModule1->TabOErKopf : nullptr;
        const auto title12 = [](ReportElement* e) { return Bold(Size(e, 12)); };
        // Serves fields of the payable only; the payment columns call d.text with TabZahl instead.
        const auto text = [&](const char* name, const char* field, const QRect& r) {
            return d.text(QString::fromLatin1(name), op, QString::fromLatin1(field), r);
        };

        d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 13);
        d.companyText(QStringLiteral("F_Listenkopf"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 180, 12));

        LineBelow(d.band(QStringLiteral("TitleBand1"), BandType::Title, 40));
        title12(d.label(QStringLiteral("L_Titel"), QStringLiteral("Zahlungen zu Rechnung"), Mm(0, 2, 55, 6)));
        title12(text("R_RgNr", "R_Nr", Mm(56, 2, 30, 6)));
        title12(d.label(QStringLiteral("L_vom"), QStringLiteral("vom"), Mm(87, 2, 10, 6)));
        Masked(title12(text("R_RgDatum", "R_DatumDruck", Mm(98, 2, 28, 6))), QStringLiteral("dd.mm.yyyy"));
        d.label(QStringLiteral("L_Datum"), QStringLiteral("Druckdatum:"), Mm(130, 3, 18, 4));
        d.label(QStringLiteral("QRDatum"), QStringLiteral("U_Date"), Mm(148, 3, 32, 4));
        Bold(
            d.label(QStringLiteral("L_Rechnungsdaten"), QStringLiteral("Rechnungsdaten:"), Mm(0, 11, 40, 4)));
        d.label(QStringLiteral("L_Lieferant"), QStringLiteral("Lieferant"), Mm(0, 16, 18, 4));
        text("R_LiefNr", "R_KundenNr", Mm(18, 16, 14, 4));
        text("R_Lieferant", "R_KMatch", Mm(33, 16, 60, 4));
        // Each row holds label name, caption, field element name and table field. The tops are 11
        // + 5 * i, so 11, 16 and 21, and the due date at 26 continues the same step.
        const char* const amounts[][4] = {{"L_Netto", "Netto", "R_Netto", "R_Netto"},
            {"L_Mwst", "Mwst", "R_Mwst", "R_Mwst"}, {"L_Brutto", "Brutto", "R_Brutto", "R_Brutto"}};
        for (int i = 0; i < 3; ++i) {
            d.label(QString::fromLatin1(amounts[i][0]), QString::fromLatin1(amounts[i][1]),
                Mm(100, 11 + 5 * i, 20, 4));
            Right(text(amounts[i][2], amounts[i][3], Mm(120, 11 + 5 * i, 25, 4)));
        }
        d.label(QStringLiteral("L_Faellig"), QStringLiteral("Fällig am:"), Mm(100, 26, 20, 4));
        Masked(
            Right(text("R_Faelligkeit", "R_FaelligDatum", Mm(120, 26, 25, 4))), QStringLiteral("dd.mm.yyyy"));
        d.label(QStringLiteral("L_Zahlbed"), QStringLiteral("Zahlungsbedingungen"), Mm(0, 31, 34, 4));
        text("R_Zahlbed", "R_ZahlBed", Mm(34, 31, 146, 4));

        // The captions repeat the lefts of the detail fields. The amount spans 21 to 46 in both
        // bands, so its right-aligned caption ends above the figures.
        LineBelow(d.band(QStringLiteral("ColumnHeaderBand1"), BandType::ColumnHeader, 6));
        Bold(d.label(QStringLiteral("L_Zahldatum"), QStringLiteral("Zahldatum"), Mm(0, 1, 20, 4)));
        Bold(Right(d.label(QStringLiteral("L_Zahlbetrag"), QStringLiteral("Zahlbetrag"), Mm(21, 1, 25, 4))));
        Bold(d.label(QStringLiteral("L_Bemerkung"), QStringLiteral("Bemerkung"), Mm(50, 1, 100, 4)));

        d.band(QStringLiteral("DetailBand1"), BandType::Detail, 4.5);
        Masked(
            d.text(QStringLiteral("S_Zahldatum"), TabZahl.get(), QStringLiteral("OZ_Datum"), Mm(0, 0, 20, 4)),
            QStringLiteral("dd.mm.yyyy"));
        Right(d.text(
            QStringLiteral("S_Zahlbetrag"), TabZahl.get(), QStringLiteral("OZ_Betrag"), Mm(21, 0, 25, 4)));
        d.text(QStringLiteral("S_Bemerkung"), TabZahl.get(), QStringLiteral("OZ_Comment"), Mm(50, 0, 100, 4));

        // Both figures come from the payable's record and not from the printed OZ_Betrag rows, so
        // they are only as current as that record.
        LineBelow(d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 12));
        Bold(d.label(QStringLiteral("L_SummeZahlung"), QStringLiteral("Summe Zahlungen"), Mm(0, 2, 30, 4)));
        Bold(Right(text("R_SummeZahlung", "O_ZahlSumme", Mm(32, 2, 25, 4))));
        Bold(d.label(QStringLiteral("L_SummeOffen"), QStringLiteral("Offenstand"), Mm(0, 6.5, 30, 4)));
        Bold(Right(text("R_SummeOffen", "O_OffenSumme", Mm(32, 6.5, 25, 4))));

        d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 8);
        d.label(QStringLiteral("L_Seite"), QStringLiteral("Seite"), Mm(150, 2, 12, 4));
        d.sysData(QStringLiteral("QRSeite"), SysDataKind::PageNumber, Mm(162, 2, 18, 4));
    }
};

} // namespace

std::unique_ptr<Report> CreateTQR_OerListe2()
{
    return std::make_unique<TQR_OerListe2>();
}

// The lambda captures preview by reference and is valid only while this call runs.
void RunOerListe02Report(bool preview, const QString& layoutFile)
{
    RunReportEntry<TQR_OerListe2>(
        OerListe02Busy, layoutFile, [&](TQR_OerListe2& report) { report.RunReport(preview); });
}
