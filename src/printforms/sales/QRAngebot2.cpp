/*
 * Lays out and prints the letter that goes with a quotation, from one row of Angkopf.DB. The
 * constructor names the table and designs the bands, binding their elements to that still closed
 * table. RunReport then opens it in the report database and moves to the wanted row before output,
 * so the elements show that row. RunAngebot2Report creates the report through RunReportEntry,
 * which also receives the layout file.
 */
#include "printforms/sales/QRAngebot2.h"

#include "core/documents/ReportSource.h"
#include "platform/db/table/Table.h"
#include "printforms/frame/DocDesigner.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"

namespace
{

// The letter's head is the invoice's without copy mark and period, with the quotation's number.
QString QuotationHeadName(const QString& name)
{
    // An empty result tells the head designer to leave the element out. Other names pass
    // unchanged, except that R_RgNr1 becomes R_AngNr1.
    for (const char* left : {"L_Kopie", "L_Zeitraum", "R_Zeitraumtext"})
        if (name == QLatin1String(left))
            return {};
    return name == QLatin1String("R_RgNr1") ? QStringLiteral("R_AngNr1") : name;
}

} // namespace

TQRAngebot2::TQRAngebot2()
    : Report(QStringLiteral("QRAngebot2"))
    , TabAngKopf(std::make_unique<Table>())
{
    title = QStringLiteral("Druck Anschreiben zu Angebot");
    firstPageHeader = false;
    TabAngKopf->setObjectName(QStringLiteral("TabAngKopf"));
    TabAngKopf->setTableName(QStringLiteral("Angkopf.DB"));
    // Comes last, because design() hands the table's raw pointer to the elements; the table
    // therefore has to live as long as the report.
    design();
}

TQRAngebot2::~TQRAngebot2() = default;

void TQRAngebot2::design()
{
    FormDesigner d(*this);
    Table* kopf = TabAngKopf.get();

    LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 12));
    Bold(d.label(QStringLiteral("L_RechNr2"), QStringLiteral("Angebots-Nr."), Mm(0, 2, 20, 4)));
    Right(d.text(QStringLiteral("R_RgNr2"), kopf, QStringLiteral("R_Nr"), Mm(20, 2, 22, 4)));
    d.pageNumber({.number = "QRSeiten_Nr"});
    Bold(d.label(QStringLiteral("L_ObjektSuch2"), QStringLiteral("Objekt:"), Mm(44, 2, 14, 4)));
    d.text(QStringLiteral("R_Suchbegriff2"), kopf, QStringLiteral("R_OMatch"), Mm(58, 2, 80, 4));
    Off(d.companyText(QStringLiteral("R_Firmenkopf2"), QStringLiteral("F_REBriefkopf"), Mm(0, 0, 180, 6)));
    Off(d.text(QStringLiteral("R_ObjektNr2"), kopf, QStringLiteral("R_ObjektNr"), Mm(0, 7, 40, 4)));
    d.reserves(1, 10, Mm(0, 18, 36, 4));

    // Page 1: letterhead, address window, quotation data.
    d.band(QStringLiteral("TitleBand1"), BandType::Title, 100);
    DocDesigner head(d, QuotationHeadName);
    PlaceDocumentHead(head, kopf, QStringLiteral("Angebot "));
    // Works only after PlaceDocumentHead, which creates L_RechNr1; the name filter lets that name
    // through unchanged.
    element(QStringLiteral("L_RechNr1"))->caption = QStringLiteral("Angebots-Nr:");
    const char* const hidden[][2] = {{"R_Erstelldatum", "R_DatumErstell"}, {"R_Rechnungsjahr", "R_Jahr"},
        {"R_Rechnungsmonat", "R_Monat"}, {"R_Positionen2", "R_Anzpos"}, {"R_Betreuer", "R_Betreuer"},
        {"R_Beschreibung", "R_Beschreibung"}};
    // Five fields to a row, 36 mm apart: index 4 lands at 144, 100 and index 5 starts the next row
    // at 0, 104. The bound 6 has to match the number of pairs in the array.
    for (int i = 0; i < 6; ++i)
        Off(d.text(QString::fromLatin1(hidden[i][0]), kopf, QString::fromLatin1(hidden[i][1]),
            Mm(36 * (i % 5), 100 + 4 * (i / 5), 35, 4)));
    // Needs the loop above, which creates R_Erstelldatum.
    Masked(element(QStringLiteral("R_Erstelldatum")), QStringLiteral("dd.mm.yyyy"));
    Off(Size(
        d.rich(QStringLiteral("QRDBRichText1"), kopf, QStringLiteral("R_VorspannText"), Mm(0, 109, 180, 5)),
        10));
    d.reserves(11, 17, Mm(0, 186, 25, 4));
    d.reserves(41, 46, Mm(0, 191, 30, 4));

    // The letter body.
    d.band(QStringLiteral("DetailBand1"), BandType::Detail, 6);
    Size(
        d.rich(QStringLiteral("A_Anschreiben"), kopf, QStringLiteral("R_Anschreiben"), Mm(0, 0, 180, 5)), 10);

    d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 20);
    d.companyText(QStringLiteral("R_Firmenfuss"), QStringLiteral("F_REBrieffussRg"), Mm(0, 6, 180, 14));
}

void TQRAngebot2::RunReport(int rId, bool preview)
{
    // Set up before the table is opened, so that it covers the early return below too.
    CloseTablesGuard closing({TabAngKopf.get()});
    TabAngKopf->close();
    // The database is taken at each run, not at construction, so the value current at printing
    // counts.
    TabAngKopf->setDatabaseName(ReportDatabaseName);
    TabAngKopf->open();
    // Without a row of that R_ID nothing is printed or previewed.
    if (!TabAngKopf->locate(QStringLiteral("R_ID"), rId))
        return;
    ApplyCompanyLogo(element(QStringLiteral("F_Logo")));
    OutputReportForm(*this, preview);
}

void RunAngebot2Report(int rId, bool preview, const QString& layoutFile)
{
    // The lambda refers to rId and preview by reference, so it may run only while this call lasts.
    RunReportEntry<TQRAngebot2>(layoutFile, [&](TQRAngebot2& report) { report.RunReport(rId, preview); });
}
