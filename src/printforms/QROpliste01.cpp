/*
 * Lists open items with their payments from two tables of its own, linked as master and detail.
 * MatchOPFilter picks the records of TabOP, the sort order is taken from the data module's
 * TabOposten, and TabZahl follows TabOP from item to item through a sub-detail band. Three totals
 * grow as the amount fields print and appear in the summary. RunReport prepares tables and
 * captions before the output; the title and range texts it gets are only printed and select
 * nothing.
 */
#include "core/data/Datamod1.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "platform/db/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/AmountListParts.h"
#include "printforms/DocumentListReports.h"
#include "printforms/ReportEntries.h"
#include "printforms/ReportFormDesign.h"
#include "printforms/ReportFormFrame.h"
#include "printforms/SimpleListReport.h"

// The invoice list of the open-receivables window's selection (form type 66000): gross, paid and
// open amount of each open item with its payments below it, and their sums.

namespace
{

bool OpListe01Busy = false;

// Columns as name, caption, element, field, left, top, width and flags. Open stands before paid
// here, and the summary labels follow that order. The last row has no caption and is switched off;
// flags combine with |, so it keeps its right alignment for when it is shown.
const AmountColumn kOpListe01Columns[] = {
    {"L_RgDatum", "Rg-Datum", "R_RgDatum", "R_DatumDruck", 0, 0, 17, acDate},
    {"L_RgNr", "Rg-Nr.", "R_RgNr", "R_Nr", 17, 0, 17},
    {"L_KundenNr", "Kd-Nr.", "R_KundenNr", "R_KundenNr", 34, 0, 11, acRight},
    {"L_KundenName", "Kundenname", "R_KundenName", "R_KMatch", 46, 0, 30},
    {"L_ObjektNr", "Obj-Nr", "R_ObjektNr", "R_ObjektNr", 76, 0, 11, acRight},
    {"L_ObjektName", "Objektbezeichnung", "R_ObjektName", "R_OMatch", 88, 0, 38},
    {"L_Brutto", "Brutto", "R_Brutto", "R_Brutto", 126, 0, 18, acRight},
    {"L_Offen", "Offen", "R_Offen", "O_OffenSumme", 144, 0, 18, acRight},
    {"L_Zahlung", "Zahlungen", "R_Zahlung", "O_ZahlSumme", 162, 0, 18, acRight},
    {nullptr, nullptr, "R_Mahnungen", "O_Mahnungen", 0, 5, 12, acRight | acOff},
};

class TQR_OpListe01 : public Report
{
public:
    TQR_OpListe01()
        : Report(QStringLiteral("QR_OpListe01"))
        , TabOP(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("OpKopf.DB")))
        , TabZahl(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("OPZahl.db")))
    {
        title = QStringLiteral("Druck Rechnungsliste");
        // The first page gets its letterhead from the title band, so the page header, which
        // carries the continuation note, is left out there.
        firstPageHeader = false;
        dataSet = TabOP.get();
        TabOP->setObjectName(QStringLiteral("TabOP"));
        TabOP->setReadOnly(true);
        TabOP->setIndexName(QStringLiteral("R_IDatumNr"));
        // Asked for each record of the report's own table. It takes effect only with
        // setFiltered(true) below.
        TabOP->onFilterRecord = [](Table& t, bool& accept) { accept = MatchOPFilter(t); };
        TabOP->setFiltered(true);
        TabZahl->setObjectName(QStringLiteral("TabZahl"));
        TabZahl->setReadOnly(true);
        TabZahl->setIndexName(QStringLiteral("I_RgNo"));
        TabZahl->setMasterFields(QStringLiteral("R_Nr"));
        // The master is the report's own TabOP, not the window's table, so the payments change
        // with each printed item and the window's record plays no part.
        TabZahl->setMasterSource(TabOP.get());
        design();
        beforePrint = [this](Report&) { SumBrutto = SumZahlung = SumOffen = 0; };
        // Each total is tied to a detail field by element name, so these names must match
        // kOpListe01Columns and design() must have run.
        AddPrintedAmount(element(QStringLiteral("R_Brutto")), &SumBrutto);
        AddPrintedAmount(element(QStringLiteral("R_Zahlung")), &SumZahlung);
        AddPrintedAmount(element(QStringLiteral("R_Offen")), &SumOffen);
        PrintSum(element(QStringLiteral("L_SummeBrutto")), &SumBrutto);
        PrintSum(element(QStringLiteral("L_SummeZahlung")), &SumZahlung);
        PrintSum(element(QStringLiteral("L_SummeOffen")), &SumOffen);
        element(QStringLiteral("QRDruckdatum"))->onPrint
            = [](ReportElement&, QString& text) { text = PrintDateTimeText(); };
    }

    // Declared before TabZahl and therefore destroyed after it, so the detail table goes before
    // the master it refers to.
    std::unique_ptr<Table> TabOP;
    std::unique_ptr<Table> TabZahl;
    double SumBrutto = 0;
    double SumZahlung = 0;
    double SumOffen = 0;

    // The title parameter hides the report's member of the same name, which keeps the value from
    // the constructor; only the two caption labels change.
    void RunReport(const QString& title, const QString& rangeText, bool preview)
    {
        CloseTablesGuard closing({TabZahl.get(), TabOP.get()});
        TabOP->close();
        TabOP->setDatabaseName(QStringLiteral("TuloDB"));
        // The window's sort order.
        TakeOrderOf(*TabOP, DataModule1 ? DataModule1->TabOposten : nullptr, false);
        // The master is opened first, so the payments find a current item to follow.
        TabOP->open();
        TabZahl->open();
        SumBrutto = SumZahlung = SumOffen = 0;
        // The range appears in the title band for page one and in the page header for later pages,
        // so both labels must be set together.
        element(QStringLiteral("L_Bereich"))->caption = rangeText;
        element(QStringLiteral("L_Bereich2"))->caption = rangeText;
        // An empty title leaves the caption "Rechnungsliste" from design() in place.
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

        LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 24));
        d.companyText(QStringLiteral("F_Listenkopf2"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 180, 12));
        title12(d.label(QStringLiteral("L_Titel2"), QStringLiteral("Rechnungsliste"), Mm(0, 13, 50, 6)));
        d.label(QStringLiteral("L_Bereich2"), QString(), Mm(52, 14, 70, 4));
        d.label(QStringLiteral("L_Fortsetzung"), QStringLiteral("(Fortsetzung)"), Mm(122, 14, 25, 4));
        d.label(QStringLiteral("L_Seite2"), QStringLiteral("Seite"), Mm(150, 14, 12, 4));
        d.sysData(QStringLiteral("QRSeite2"), SysDataKind::PageNumber, Mm(162, 14, 18, 4));
        // Five switched-off spare labels side by side: 36 * (i - 31) gives lefts 0, 36, 72, 108
        // and 144, each 35 wide with a gap of 1. The reserve numbers used in this form do not
        // overlap; keep it so when adding more.
        for (int i = 31; i <= 35; ++i)
            Off(d.label(QStringLiteral("l_Reserve%1").arg(i), QStringLiteral("Reserve%1").arg(i),
                Mm(36 * (i - 31), 19, 35, 4)));

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 28);
        d.companyText(QStringLiteral("F_Listenkopf"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 180, 12));
        title12(d.label(QStringLiteral("L_Titel"), QStringLiteral("Rechnungsliste"), Mm(0, 14, 50, 6)));
        d.label(QStringLiteral("L_Bereich"), QString(), Mm(52, 15, 70, 4));
        d.label(QStringLiteral("L_Datum"), QStringLiteral("Druckdatum:"), Mm(122, 15, 20, 4));
        d.label(QStringLiteral("QRDruckdatum"), QString(), Mm(142, 15, 38, 4));
        d.reserves(1, 5, Mm(0, 22, 35, 4));

        ReportBand* header = LineBelow(d.band(QStringLiteral("QRBand1"), BandType::ColumnHeader, 11));
        ReportBand* rows = d.band(QStringLiteral("DetailBand1"), BandType::Detail, 4.5);
        PlaceAmountColumns(d, header, rows, TabOP.get(), kOpListe01Columns);
        // The detail band was created last and would receive the next labels. The payment captions
        // belong in the header, as a second line at top 6 under the item captions.
        d.setCurrent(header);
        struct PaymentCaption {
            const char* name;
            const char* caption;
            double left;
            bool right;
        };
        // The flag sets both width and alignment. Zahlbetrag starts at 34 and is 20 wide, so it
        // ends at 54, exactly where the payment amounts in the sub-detail end.
        for (const PaymentCaption& c : {PaymentCaption{"L_Zahldatum", "Zahldatum", 17, false},
                 PaymentCaption{"L_Zahlbetrag", "Zahlbetrag", 34, true},
                 PaymentCaption{"L_Bemerkung", "Bemerkung", 56, false}}) {
            ReportElement* l = Bold(d.label(QString::fromLatin1(c.name), QString::fromLatin1(c.caption),
                Mm(c.left, 6, c.right ? 20 : 38, 4)));
            if (c.right)
                Right(l);
        }
        d.reserves(6, 10, Mm(100, 6, 16, 4));
        d.setCurrent(rows);
        d.reserves(20, 24, Mm(14, 5, 30, 4));

        // The sub-detail is added through the report and not the designer, so it has to be made
        // current by hand. Mm(...).height() converts 4.5 millimetres into the unit addSubDetail
        // takes, while d.band takes millimetres directly.
        d.setCurrent(addSubDetail(QStringLiteral("QRSubDetail1"), TabZahl.get(), Mm(0, 0, 0, 4.5).height()));
        Masked(d.text(QStringLiteral("S_Zahldatum"), TabZahl.get(), QStringLiteral("OZ_Datum"),
                   Mm(17, 0, 16, 4)),
            QStringLiteral("dd.mm.yyyy"));
        Right(d.text(
            QStringLiteral("S_Zahlbetrag"), TabZahl.get(), QStringLiteral("OZ_Betrag"), Mm(34, 0, 20, 4)));
        d.text(QStringLiteral("S_Bemerkung"), TabZahl.get(), QStringLiteral("OZ_Comment"), Mm(56, 0, 70, 4));
        d.reserves(25, 29, Mm(130, 0, 10, 4));

        LineBelow(d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 8));
        Bold(d.label(QStringLiteral("L_Summen"), QStringLiteral("Summen"), Mm(88, 2, 30, 4)));
        // The three labels start without text because PrintSum supplies it during printing.
        Bold(Right(d.label(QStringLiteral("L_SummeBrutto"), QString(), Mm(120, 2, 23, 4))));
        Bold(Right(d.label(QStringLiteral("L_SummeOffen"), QString(), Mm(144, 2, 17, 4))));
        Bold(Right(d.label(QStringLiteral("L_SummeZahlung"), QString(), Mm(162, 2, 17, 4))));

        d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 8);
        d.label(QStringLiteral("L_Seite"), QStringLiteral("Seite"), Mm(150, 2, 12, 4));
        d.sysData(QStringLiteral("QRSeite"), SysDataKind::PageNumber, Mm(162, 2, 18, 4));
    }
};

} // namespace

std::unique_ptr<Report> CreateTQR_OpListe01()
{
    return std::make_unique<TQR_OpListe01>();
}

void RunOpliste01Report(
    bool preview, const QString&, const QString& title, const QString& rangeText, const QString& layoutFile)
{
    // All captures are by reference, so the lambda is valid only while this call runs.
    RunReportEntry<TQR_OpListe01>(OpListe01Busy, layoutFile,
        [&](TQR_OpListe01& report) { report.RunReport(title, rangeText, preview); });
}
