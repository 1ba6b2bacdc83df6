#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The objects of one tour (form type 24000); the heading shows the current tour of the data module.

namespace
{

const ListForm kTourObj1{
    .spec = {"QRTourObj1", "Tageslisten-Ausdruck", "Objektliste zu Tour-Nr. ", "TourObj.db", "T_I_TourNr"},
    .frame = {.titleLabel = "L_Titel1", .pageElement = "QRSeiter_Nr"},
    .columns = {
        {"L_ObjektNr", "O-Nr.", "T_ObjektNr", "TO_Objekt", 16, lcRight, nullptr},
        {"L_ObjektBezeichnung", "Bezeichnung des Objekts", "T_Objektbezeichnung", "ObjName", 60, 0, nullptr},
        {"L_ObjektStrasse", "Straße", "T_ObjektStrasse", "ObjStrasse", 50, 0, nullptr},
        {"L_ObjektVonUhr", "von Uhr", "T_ObjektVonUhr", "TO_VonUhr", 20, 0, "hh:nn"},
        {"L_ObjektBisUhr", "bis Uhr", "T_ObjektBisUhr", "TO_BisUhr", 20, 0, "hh:nn"},
    },
    .lookups = {{"ObjName", "TO_Objekt", "Objekte.DB", "O_Nr", "O_Match"},
        {"ObjStrasse", "TO_Objekt", "Objekte.DB", "O_Nr", "O_Strasse"}},
    .filter = "TO_TourNr=%1",
    // The tour beside the title: the data module's current tour.
    .beside = {&TDataModule1::TabTour, "T_TourNr1", "TO_Nr", "L_Trenner", "T_Tourbeschreib1", "TO_Beschreibung"},
};

} // namespace

std::unique_ptr<Report> CreateTQRTourObj1()
{
    return CreateListForm(kTourObj1);
}

void PrintTourObj01Report(int tourNr, bool preview, const QString& layoutFile)
{
    RunListForm(kTourObj1, preview, layoutFile, {.key = tourNr});
}
