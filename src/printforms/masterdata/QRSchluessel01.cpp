/*
 * Prints the keys with their holder and the date they were handed out, from one constant shared by
 * the building and the printing function.
 */
#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of keys (form type 29000) in the order of the key window.

namespace
{

// The spec stops after the table name, so its last member keeps its default; the order comes from
// TabSchluessel. The element names begin with K_ although the fields begin with S_, so the two
// must not be mixed up when a column is added.
const ListForm kSchluessel01{
    .spec = {"QRSchluessel01", "Druck Schlüssel-Liste", "Schlüssel-Liste", "Schluess.DB"},
    .columns = {
        {"L_Objekt", "Objekt", "K_Objekt", "S_Objekt", 16, lcRight, nullptr},
        {"L_SchluesselNr", "S-Nr.", "K_SchluesselNr", "S_Nr", 16, lcCaptionOff, nullptr},
        {"L_Bezeichnung", "Bezeichnung", "K_Bezeichnung", "S_Bezeichnung", 44, lcCaptionOff, nullptr},
        {"L_PersNr", "PersNr.", "K_PersNr", "S_PersNo", 16, lcCaptionOff, nullptr},
        {"L_Halter", "Halter", "K_Halter", "S_Halter", 30, lcCaptionOff, nullptr},
        {"L_Gegeben", "Gegeben am", "K_Gegeben", "S_Gegeben", 20, lcCaptionOff, "dd.mm.yyyy"},
        {"L_Bemerkung", "Bemerkung", "K_Bemerkung", "S_Bemerkung", 38, lcCaptionOff, nullptr},
    },
    .shown = &TDataModule1::TabSchluessel,
};

} // namespace

std::unique_ptr<Report> CreateTQRSchluessel01()
{
    return CreateListForm(kSchluessel01);
}

void PrintSchluessel01Report(bool preview, const QString& layoutFile)
{
    RunListForm(kSchluessel01, preview, layoutFile);
}
