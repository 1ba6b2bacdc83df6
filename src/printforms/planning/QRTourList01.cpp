/*
 * Describes the tour list as one constant and passes it to the shared list form functions, which
 * either create the report or run it. Both ways use the same description, so a change to it
 * affects both.
 */
#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of tours (form type 23000) in the order of the tour window.

namespace
{

// WochentagsName and PersonalName are not columns of Touren.DB but results of the lookups below,
// so each name must be spelled alike in both places.
const ListForm kTourList01{
    .spec = {"QRTourList01", "Druck Tourenliste Objekte", "Tourenliste", "Touren.DB", "T_I_Nr"},
    .columns = {
        {"L_TourNr", "Tour-Nr.", "T_TourNr", "TO_Nr", 16, lcRight, nullptr},
        {"L_Tourbezeichnung", "Touren-Bezeichnung", "T_Beschreibung", "TO_Beschreibung", 56, 0, nullptr},
        {"L_Wochentag", "Wochentag", "T_Wochentag", "WochentagsName", 24, 0, nullptr},
        {"L_NaechsteAusf", "Nächste Ausf.", "T_NaechsteAusf", "TO_NextDate", 24, 0, "dd.mm.yyyy"},
        {"L_Dienst", "Dienst", "T_Dienst", "TO_ServPatt", 20, 0, nullptr},
        {"L_Betreuer", "Betreuer", "T_Betreuer", "PersonalName", 40, 0, nullptr},
    },
    .lookups = {{"WochentagsName", "TO_Wochentag", "Wochtag.db", "WT_NR", "WT_Name"},
        {"PersonalName", "TO_Person", "Personal.DB", "P_Nr", "P_Match"}},
    .shown = &TDataModule1::TabTour,
};

} // namespace

std::unique_ptr<Report> CreateTQRTourList01()
{
    return CreateListForm(kTourList01);
}

void PrintTourlist01Report(bool preview, const QString& layoutFile)
{
    RunListForm(kTourList01, preview, layoutFile);
}
