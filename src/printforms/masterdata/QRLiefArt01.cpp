#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The supplier's article range (form type 56000) as the supplier article window shows it.

namespace
{

bool LiefArt01Busy = false;

const ListFormSpec kLiefArt01Spec{
    .reportName = "QRLiefArt01",
    .reportTitle = "Druck Lieferantenartikel",
    .title = "Lieferantenartikel",
    .tableName = "Liefart.DB",
    .indexName = "A_IArtNo",
    .dateLabel = "L_DruckDatum",
    .columnBand = "ColumnHeaderBand1",
};

const std::vector<ListColumn> kLiefArt01Columns = {
    {"L_ArtNr", "Art-Nr.", "A_ArtNr", "A_ArtNo", 20, 0, nullptr},
    {"L_LiefArtNo", "Lieferanten-Art-Nr.", "A_LiefArtNo", "A_LiefArtNo", 28, 0, nullptr},
    {"L_ArtBezeich", "Materialbezeichnung", "A_Artbezeich", "A_Bezeich1", 44, 0, nullptr},
    {"L_MengEH", "Meng.-Einh.", "A_Mengeneinheit", "MengEinh", 16, 0, nullptr},
    {"L_Umverpackung", "Gebinde", "A_Umverpackung", "A_VerpackMenge", 14, lcRight, nullptr},
    {"L_Ekpreis", "Ek-Preis", "A_Ekpreis", "A_EkPreis", 20, lcRight, nullptr},
    {"L_MinBestMenge", "Minbestellm.", "A_MinBestMenge", "A_BestellmengeMin", 20, lcRight, nullptr},
    {"L_Liefertage", "Liefertage", "A_Lieferzeit", "A_Liefertage", 18, lcRight, nullptr},
    {nullptr, nullptr, "A_Bezeich2", "A_Bezeich2", 44, lcOff, nullptr},
    {nullptr, nullptr, "A_Bezeich3", "A_Bezeich3", 44, lcOff, nullptr},
    {nullptr, nullptr, "A_Gewicht", "A_Gewicht", 15, lcOff, nullptr},
    {nullptr, nullptr, "A_MwstKz", "A_Mwst", 12, lcOff, nullptr},
    {nullptr, nullptr, "A_Beschreibung", "A_Beschreibung", 132, lcNewRow | lcWrap, nullptr},
};

class TQRLiefArt01 : public SimpleListReport
{
public:
    TQRLiefArt01()
        : SimpleListReport(kLiefArt01Spec, kLiefArt01Columns)
    {
        addLookup(QStringLiteral("MengEinh"), QStringLiteral("A_VerpackEinheit"), QStringLiteral("MgEinh.db"),
            QStringLiteral("VE_ID"), QStringLiteral("VE_Kurz"));
        element(QStringLiteral("A_Beschreibung"))->left = element(QStringLiteral("A_LiefArtNo"))->left;
        designer()->setCurrent(titleBand());
        Bold(designer()->label(QStringLiteral("L_Lieferant"), QString(), Mm(40, 8, 120, 4)));
    }

    void RunReport(bool preview, int lieferantNr, const QString& lieferantName)
    {
        element(QStringLiteral("L_Lieferant"))->caption
            = QStringLiteral("Lieferant %1 [%2]").arg(lieferantNr).arg(lieferantName);
        runInOrderOf(DataModule1->TabLiefArt, true, false, preview);
    }
};

} // namespace

std::unique_ptr<Report> CreateTQRLiefArt01()
{
    return std::make_unique<TQRLiefArt01>();
}

void PrintLiefart01Report(
    bool preview, int lieferantNr, const QString& lieferantName, const QString& layoutFile)
{
    RunReportEntry<TQRLiefArt01>(LiefArt01Busy, layoutFile,
        [&](TQRLiefArt01& report) { report.RunReport(preview, lieferantNr, lieferantName); });
}
