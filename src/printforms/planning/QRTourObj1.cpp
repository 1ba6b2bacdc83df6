#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The objects of one tour (form type 24000); the heading shows the current tour of the data module.

namespace
{

bool TourObj1Busy = false;

const ListFormSpec kTourObj1Spec{
    .reportName = "QRTourObj1",
    .reportTitle = "Tageslisten-Ausdruck",
    .title = "Objektliste zu Tour-Nr. ",
    .tableName = "TourObj.db",
    .indexName = "T_I_TourNr",
    .titleLabel = "L_Titel1",
    .pageElement = "QRSeiter_Nr",
};

const std::vector<ListColumn> kTourObj1Columns = {
    {"L_ObjektNr", "O-Nr.", "T_ObjektNr", "TO_Objekt", 16, lcRight, nullptr},
    {"L_ObjektBezeichnung", "Bezeichnung des Objekts", "T_Objektbezeichnung", "ObjName", 60, 0, nullptr},
    {"L_ObjektStrasse", "Straße", "T_ObjektStrasse", "ObjStrasse", 50, 0, nullptr},
    {"L_ObjektVonUhr", "von Uhr", "T_ObjektVonUhr", "TO_VonUhr", 20, 0, "hh:nn"},
    {"L_ObjektBisUhr", "bis Uhr", "T_ObjektBisUhr", "TO_BisUhr", 20, 0, "hh:nn"},
};

class TQRTourObj1 : public SimpleListReport
{
public:
    TQRTourObj1()
        : SimpleListReport(kTourObj1Spec, kTourObj1Columns)
    {
        addLookup(QStringLiteral("ObjName"), QStringLiteral("TO_Objekt"), QStringLiteral("Objekte.DB"),
            QStringLiteral("O_Nr"), QStringLiteral("O_Match"));
        addLookup(QStringLiteral("ObjStrasse"), QStringLiteral("TO_Objekt"), QStringLiteral("Objekte.DB"),
            QStringLiteral("O_Nr"), QStringLiteral("O_Strasse"));
        // The tour beside the title: the data module's current tour.
        addCaptionBesideTitle(DataModule1 ? DataModule1->TabTour : nullptr, {"T_TourNr1", "TO_Nr"},
            "L_Trenner", {"T_Tourbeschreib1", "TO_Beschreibung"});
    }

    void RunReport(int tourNr, bool preview)
    {
        runFiltered(QStringLiteral("TO_TourNr=%1").arg(tourNr), preview);
    }
};

} // namespace

std::unique_ptr<Report> CreateTQRTourObj1()
{
    return std::make_unique<TQRTourObj1>();
}

void PrintTourObj01Report(int tourNr, bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRTourObj1>(
        TourObj1Busy, layoutFile, [&](TQRTourObj1& report) { report.RunReport(tourNr, preview); });
}
