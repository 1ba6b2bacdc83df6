#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of keys (form type 29000) in the order of the key window.

namespace
{

bool Schluessel01Busy = false;

const ListFormSpec kSchluessel01Spec{
    .reportName = "QRSchluessel01",
    .reportTitle = "Druck Schlüssel-Liste",
    .title = "Schlüssel-Liste",
    .tableName = "Schluess.DB",
};

const std::vector<ListColumn> kSchluessel01Columns = {
    {"L_Objekt", "Objekt", "K_Objekt", "S_Objekt", 16, lcRight, nullptr},
    {"L_SchluesselNr", "S-Nr.", "K_SchluesselNr", "S_Nr", 16, lcCaptionOff, nullptr},
    {"L_Bezeichnung", "Bezeichnung", "K_Bezeichnung", "S_Bezeichnung", 44, lcCaptionOff, nullptr},
    {"L_PersNr", "PersNr.", "K_PersNr", "S_PersNo", 16, lcCaptionOff, nullptr},
    {"L_Halter", "Halter", "K_Halter", "S_Halter", 30, lcCaptionOff, nullptr},
    {"L_Gegeben", "Gegeben am", "K_Gegeben", "S_Gegeben", 20, lcCaptionOff, "dd.mm.yyyy"},
    {"L_Bemerkung", "Bemerkung", "K_Bemerkung", "S_Bemerkung", 38, lcCaptionOff, nullptr},
};

class TQRSchluessel01 : public SimpleListReport
{
public:
    TQRSchluessel01()
        : SimpleListReport(kSchluessel01Spec, kSchluessel01Columns)
    {
    }

    void RunReport(bool preview) { runInOrderOf(DataModule1->TabSchluessel, false, false, preview); }
};

} // namespace

std::unique_ptr<Report> CreateTQRSchluessel01()
{
    return std::make_unique<TQRSchluessel01>();
}

void PrintSchluessel01Report(bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRSchluessel01>(
        Schluessel01Busy, layoutFile, [&](TQRSchluessel01& report) { report.RunReport(preview); });
}
