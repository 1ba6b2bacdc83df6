#include "printforms/sales/QRAngebot2.h"

#include "core/documents/ReportSource.h"
#include "platform/db/Table.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"

namespace
{

bool Angebot2Busy = false;

} // namespace

TQRAngebot2::TQRAngebot2()
    : Report(QStringLiteral("QRAngebot2"))
    , TabAngKopf(std::make_unique<Table>())
{
    title = QStringLiteral("Druck Anschreiben zu Angebot");
    leftMargin = 20;
    topMargin = 10;
    rightMargin = 10;
    bottomMargin = 10;
    firstPageHeader = false;
    lastPageFooter = true;
    TabAngKopf->setObjectName(QStringLiteral("TabAngKopf"));
    TabAngKopf->setTableName(QStringLiteral("Angkopf.DB"));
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
    d.label(QStringLiteral("L_Seite"), QStringLiteral("Seite"), Mm(150, 2, 12, 4));
    d.sysData(QStringLiteral("QRSeiten_Nr"), SysDataKind::PageNumber, Mm(162, 2, 18, 4));
    Bold(d.label(QStringLiteral("L_ObjektSuch2"), QStringLiteral("Objekt:"), Mm(44, 2, 14, 4)));
    d.text(QStringLiteral("R_Suchbegriff2"), kopf, QStringLiteral("R_OMatch"), Mm(58, 2, 80, 4));
    Off(d.companyText(QStringLiteral("R_Firmenkopf2"), QStringLiteral("F_REBriefkopf"), Mm(0, 0, 180, 6)));
    Off(d.text(QStringLiteral("R_ObjektNr2"), kopf, QStringLiteral("R_ObjektNr"), Mm(0, 7, 40, 4)));
    d.reserves(1, 10, Mm(0, 18, 36, 4));

    // Page 1: letterhead, address window, quotation data.
    d.band(QStringLiteral("TitleBand1"), BandType::Title, 100);
    d.companyText(QStringLiteral("R_Firmenkopf"), QStringLiteral("F_REBriefkopf"), Mm(0, 0, 130, 25));
    d.image(QStringLiteral("F_Logo"), Mm(135, 0, 45, 25));
    d.text(QStringLiteral("R_Absenderzeile"), FormDesigner::companyTable(),
        QStringLiteral("F_AbsenderZeileRg"), Mm(0, 35, 85, 4));
    const char* const address[][2] = {{"R_Name1", "R_OName1"}, {"R_Name", "R_OName2"},
        {"R_Name3", "R_OName3"}, {"R_Strasse", "R_OStrasse"}};
    for (int i = 0; i < 4; ++i)
        Size(d.text(QString::fromLatin1(address[i][0]), kopf, QString::fromLatin1(address[i][1]),
                 Mm(0, 41 + 5 * i, 85, 5)),
            10);
    Size(d.text(QStringLiteral("R_Plz"), kopf, QStringLiteral("R_OPlz"), Mm(0, 63, 14, 5)), 10);
    Size(d.text(QStringLiteral("R_Ort"), kopf, QStringLiteral("R_OOrt"), Mm(15, 63, 70, 5)), 10);
    d.label(QStringLiteral("L_Falzmarke"), QStringLiteral("_"), Mm(-15, 85, 4, 4));
    Bold(Size(d.label(QStringLiteral("L_Titel"), QStringLiteral("Angebot "), Mm(0, 78, 60, 7)), 14));
    struct InfoRow {
        const char* label;
        const char* caption;
        const char* element;
        const char* field;
        bool bold;
    };
    const InfoRow info[] = {
        {"L_RechNr1", "Angebots-Nr:", "R_AngNr1", "R_Nr", false},
        {"L_KundenNr", "Kunden-Nr.", "R_KundenNr", "R_KundenNr", false},
        {"L_ObjektNr1", "Objekt-Nr.", "R_ObjektNr", "R_ObjektNr", false},
        {"L_ObjekSuch1", "Objekt:", "R_Suchbegriff1", "R_OMatch", true},
        {"L_DruckDatum", "Datum:", "R_Druckdatum", "R_DatumDruck", false},
    };
    for (int i = 0; i < 5; ++i) {
        ReportElement* l = d.label(QString::fromLatin1(info[i].label), QString::fromUtf8(info[i].caption),
            Mm(110, 41 + 5 * i, 28, 4));
        if (info[i].bold)
            Bold(l);
        Right(d.text(QString::fromLatin1(info[i].element), kopf, QString::fromLatin1(info[i].field),
            Mm(138, 41 + 5 * i, 42, 4)));
    }
    Masked(element(QStringLiteral("R_Druckdatum")), QStringLiteral("dd.mm.yyyy"));
    Size(d.rich(QStringLiteral("R_Kopfzeile"), kopf, QStringLiteral("R_KopfText"), Mm(0, 94, 180, 5)), 10);
    const char* const customer[][2] = {{"R_KName1", "R_Kname1"}, {"R_KName2", "R_Kname2"},
        {"R_KName3", "R_Kname3"}, {"R_KStrasse", "R_KStrasse"}, {"R_KPlz", "R_KPlz"}, {"R_KOrt", "R_KOrt"}};
    for (int i = 0; i < 6; ++i)
        Off(d.text(QString::fromLatin1(customer[i][0]), kopf, QString::fromLatin1(customer[i][1]),
            Mm(110 + 35 * (i / 3), 70 + 4 * (i % 3), 35, 4)));
    const char* const hidden[][2] = {{"R_Erstelldatum", "R_DatumErstell"}, {"R_Rechnungsjahr", "R_Jahr"},
        {"R_Rechnungsmonat", "R_Monat"}, {"R_Positionen2", "R_Anzpos"}, {"R_Betreuer", "R_Betreuer"},
        {"R_Beschreibung", "R_Beschreibung"}};
    for (int i = 0; i < 6; ++i)
        Off(d.text(QString::fromLatin1(hidden[i][0]), kopf, QString::fromLatin1(hidden[i][1]),
            Mm(36 * (i % 5), 100 + 4 * (i / 5), 35, 4)));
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
    CloseTablesGuard closing({TabAngKopf.get()});
    TabAngKopf->close();
    TabAngKopf->setDatabaseName(ReportDatabaseName);
    TabAngKopf->open();
    if (!TabAngKopf->locate(QStringLiteral("R_ID"), rId))
        return;
    ApplyCompanyLogo(element(QStringLiteral("F_Logo")));
    OutputReportForm(*this, preview);
}

void RunAngebot2Report(int rId, bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRAngebot2>(
        Angebot2Busy, layoutFile, [&](TQRAngebot2& report) { report.RunReport(rId, preview); });
}
