#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/worktime/WorkTimeReports.h"

// The list of time kinds (form type 65000), in the order the time kinds are shown.

namespace
{

const ListForm kZeitart01{
    .spec = {"QRZeitart01", "Druck Zeitarten", "Arbeitszeit-Arten", "Zeitart.DB"},
    .frame = {.heading = "F_Listenkopf", .dateText = ListFrame::DateText::DateOnly},
    .columns = {
        {"L_Kz", "Kz.", "Z_Kz", "ZA_Type", 12, 0, nullptr},
        {"L_KurzBez", "Kurzbezeichnung", "Z_KurzNez", "ZA_Kurztext", 28, 0, nullptr},
        {"L_Beschreibung", "Beschreibung", "Z_Beschreibung", "ZA_Langtext", 44, 0, nullptr},
        {"L_Zuschlag", "Zuschlagsfaktor", "Z_Zuschlag", "ZA_Aufschlag", 26, lcRight, "#0.00"},
        {"L_Kostart", "Kostenart", "Z_Kostart", "ZA_Kostart", 18, lcRight, nullptr},
        {"L_Plz", "Kostenarten-Bezeichnung", "Z_KostartBez", "Kostartname", 50, 0, nullptr},
    },
    .lookups = {{"Kostartname", "ZA_Kostart", "Kostart.DB", "A_Nr", "A_Text"}},
    // The order of the data module's time kinds, as the window shows them.
    .shown = &TDataModule1::TabZeitart,
};

} // namespace

std::unique_ptr<Report> CreateTQRZeitart01()
{
    return CreateListForm(kZeitart01);
}

void RunZeitart01Report(bool preview, const QString& layoutFile)
{
    RunListForm(kZeitart01, preview, layoutFile);
}
