#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of services (form type 21000) in the order of the service window.

namespace
{

const ListForm kTaetigList01{
    .spec = {"QRTaetigList01", "Druck Tätigkeitenliste", "Tätigkeiten", "Taetig.DB", "I_TNr"},
    .frame = {.dateElement = "L_Druckdatum", .timeElement = "L_Druckzeit", .dateText = ListFrame::DateText::DateOnly},
    .columns = {
        // Group and search key wrap: at their full length of 20 and 40 characters they are wider
        // than any column the page leaves them.
        {"L_TaetigNr", "Tät.-Nr.", "T_TourNr", "T_Nr", 13, lcRight, nullptr},
        {"L_Gruppe", "Gruppe", "T_Gruppe", "T_Gruppe", 26, lcWrap, nullptr},
        {"L_Suchbegriff", "Suchbegriff", "T_Suchbegriff", "T_Match", 36, lcWrap, nullptr},
        {"L_SaisonVon", "Saison von", "T_SaisonVon", "T_SaisonVon", 16, 0, nullptr},
        {"L_SaisonBis", "Saison bis", "T_SaisonBis", "T_SaisonBis", 16, 0, nullptr},
        {"L_Tourtext", "Text Tourenliste", "T_TourText", "T_TextTour", 36, lcWrap, nullptr},
        {"L_Kontrolltext", "Text Kontrollbericht", "T_KontrollText", "T_TextKontroll", 37, lcWrap, nullptr},
        {nullptr, nullptr, "T_BasisEinheit", "T_BasisEinheit", 25, lcOff, nullptr},
        {nullptr, nullptr, "T_BasisMinuten", "T_BasisMinuten", 25, lcOff, nullptr},
        {nullptr, nullptr, "T_BasisPreis", "T_BasisPreis", 25, lcOff, nullptr},
        {nullptr, nullptr, "T_KostArt", "T_KostArt", 25, lcOff, nullptr},
    },
    .shown = &TDataModule1::TabTaetig,
};

} // namespace

std::unique_ptr<Report> CreateTQRTaetigList01()
{
    return CreateListForm(kTaetigList01);
}

void PrintTaetiglist01Report(bool preview, const QString& layoutFile)
{
    RunListForm(kTaetigList01, preview, layoutFile);
}
