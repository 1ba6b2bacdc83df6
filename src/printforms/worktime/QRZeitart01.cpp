#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/worktime/WorkTimeReports.h"

// The list of time kinds (form type 65000), in the order the time kinds are shown.

namespace
{

bool Zeitart01Busy = false;

const ListFormSpec kZeitart01Spec{
    .reportName = "QRZeitart01",
    .reportTitle = "Druck Zeitarten",
    .title = "Arbeitszeit-Arten",
    .tableName = "Zeitart.DB",
    .indexName = nullptr,
    .heading = "F_Listenkopf",
    .dateElement = "QRDruckdatum",
    .columnBand = "QRBand1",
    .dateText = ListFormSpec::DateText::DateOnly,
};

const std::vector<ListColumn> kZeitart01Columns = {
    {"L_Kz", "Kz.", "Z_Kz", "ZA_Type", 12, 0, nullptr},
    {"L_KurzBez", "Kurzbezeichnung", "Z_KurzNez", "ZA_Kurztext", 28, 0, nullptr},
    {"L_Beschreibung", "Beschreibung", "Z_Beschreibung", "ZA_Langtext", 44, 0, nullptr},
    {"L_Zuschlag", "Zuschlagsfaktor", "Z_Zuschlag", "ZA_Aufschlag", 26, lcRight, "#0.00"},
    {"L_Kostart", "Kostenart", "Z_Kostart", "ZA_Kostart", 18, lcRight, nullptr},
    {"L_Plz", "Kostenarten-Bezeichnung", "Z_KostartBez", "Kostartname", 50, 0, nullptr},
};

class TQRZeitart01 : public SimpleListReport
{
public:
    TQRZeitart01()
        : SimpleListReport(kZeitart01Spec, kZeitart01Columns)
    {
        addLookup(QStringLiteral("Kostartname"), QStringLiteral("ZA_Kostart"), QStringLiteral("Kostart.DB"),
            QStringLiteral("A_Nr"), QStringLiteral("A_Text"));
    }

    // The order of the data module's time kinds, as the window shows them.
    void RunReport(bool preview)
    {
        const Table* shown = DataModule1 ? DataModule1->TabZeitart : nullptr;
        if (shown)
            runInOrderOf(shown, false, false, preview);
        else
            runDesigned(preview);
    }
};

} // namespace

std::unique_ptr<Report> CreateTQRZeitart01()
{
    return std::make_unique<TQRZeitart01>();
}

void RunZeitart01Report(bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRZeitart01>(
        Zeitart01Busy, layoutFile, [&](TQRZeitart01& report) { report.RunReport(preview); });
}
