#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of tours (form type 23000) in the order of the tour window.

namespace
{

bool TourList01Busy = false;

const ListFormSpec kTourList01Spec{
    .reportName = "QRTourList01",
    .reportTitle = "Druck Tourenliste Objekte",
    .title = "Tourenliste",
    .tableName = "Touren.DB",
    .indexName = "T_I_Nr",
};

const std::vector<ListColumn> kTourList01Columns = {
    {"L_TourNr", "Tour-Nr.", "T_TourNr", "TO_Nr", 16, lcRight, nullptr},
    {"L_Tourbezeichnung", "Touren-Bezeichnung", "T_Beschreibung", "TO_Beschreibung", 56, 0, nullptr},
    {"L_Wochentag", "Wochentag", "T_Wochentag", "WochentagsName", 24, 0, nullptr},
    {"L_NaechsteAusf", "Nächste Ausf.", "T_NaechsteAusf", "TO_NextDate", 24, 0, "dd.mm.yyyy"},
    {"L_Dienst", "Dienst", "T_Dienst", "TO_ServPatt", 20, 0, nullptr},
    {"L_Betreuer", "Betreuer", "T_Betreuer", "PersonalName", 40, 0, nullptr},
};

class TQRTourList01 : public SimpleListReport
{
public:
    TQRTourList01()
        : SimpleListReport(kTourList01Spec, kTourList01Columns)
    {
        addLookup(QStringLiteral("WochentagsName"), QStringLiteral("TO_Wochentag"),
            QStringLiteral("Wochtag.db"), QStringLiteral("WT_NR"), QStringLiteral("WT_Name"));
        addLookup(QStringLiteral("PersonalName"), QStringLiteral("TO_Person"), QStringLiteral("Personal.DB"),
            QStringLiteral("P_Nr"), QStringLiteral("P_Match"));
    }

    void RunReport(bool preview) { runInOrderOf(DataModule1->TabTour, false, false, preview); }
};

} // namespace

std::unique_ptr<Report> CreateTQRTourList01()
{
    return std::make_unique<TQRTourList01>();
}

void PrintTourlist01Report(bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRTourList01>(
        TourList01Busy, layoutFile, [&](TQRTourList01& report) { report.RunReport(preview); });
}
