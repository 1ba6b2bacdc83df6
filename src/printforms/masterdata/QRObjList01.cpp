/*
 * Describes the object list as a constant with six printed columns and a longer tail of
 * switched-off ones, and passes it to the shared list code. The customer's name is not read as a
 * plain object field but found through a lookup. Order, selection and table are settled by the
 * constant, so the print function passes no run options.
 */
#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The object list (form type 15000) with the order and selection of the object window.

namespace
{

// The printed widths are 16, 36, 36, 12, 40 and 40, 180 together. KundenName is found by matching
// O_Kunde with K_Nr and taking K_Match, while the switched-off O_KundenNr holds the bare number.
// Element and field names are separate strings and can differ, as in O_PLaninfo and O_Planinfo, so
// one can't be derived from the other.
const ListForm kObjList01{
    .spec = {"QRObjList01", "Druck Objektliste", "Objekte", "Objekte.DB", "O_INr"},
    .columns = {
        {"L_ObjNr", "Obj.-Nr.", "O_ObjektNr", "O_Nr", 16, lcRight, nullptr},
        {"L_Suchbegriff", "Suchbegriff", "O_Suchbegriff", "O_Match", 36, 0, nullptr},
        {"L_Strasse", "Straße", "O_Strasse", "O_Strasse", 36, 0, nullptr},
        {"L_Plz", "Plz", "O_Plz", "O_Plz", 12, 0, nullptr},
        {"L_Ort", "Ort", "O_Ort", "O_Ort", 40, 0, nullptr},
        {"L_Kundenname", "Kunde", "O_KundenName", "KundenName", 40, 0, nullptr},
        {nullptr, nullptr, "O_Name1", "O_Name1", 36, lcOff, nullptr},
        {nullptr, nullptr, "O_Name2", "O_Name2", 36, lcOff, nullptr},
        {nullptr, nullptr, "O_Name3", "O_Name3", 36, lcOff, nullptr},
        {nullptr, nullptr, "O_Fax", "O_Fax", 25, lcOff, nullptr},
        {nullptr, nullptr, "O_Handy", "O_Handy", 25, lcOff, nullptr},
        {nullptr, nullptr, "O_Telefon", "O_Telefon", 25, lcOff, nullptr},
        {nullptr, nullptr, "O_Email", "O_Email", 45, lcOff, nullptr},
        {nullptr, nullptr, "O_Website", "O_Website", 45, lcOff, nullptr},
        {nullptr, nullptr, "O_Beschreibung", "O_Beschreibung", 60, lcOff, nullptr},
        {nullptr, nullptr, "O_Langbezeichnung", "O_Langbezeich", 60, lcOff, nullptr},
        {nullptr, nullptr, "O_PLaninfo", "O_Planinfo", 60, lcOff, nullptr},
        {nullptr, nullptr, "O_Sachbearbeiter", "O_Sachbearbeiter", 36, lcOff, nullptr},
        {nullptr, nullptr, "O_KundenNr", "O_Kunde", 16, lcOff, nullptr},
    },
    .lookups = {{"KundenName", "O_Kunde", "Kunden.DB", "K_Nr", "K_Match"}},
    .shown = &TDataModule1::TabObjekt,
    .withSelection = true,
    .withTable = true,
};

} // namespace

std::unique_ptr<Report> CreateTQRObjList01()
{
    return CreateListForm(kObjList01);
}

void PrintObjlist01Report(bool preview, const QString& layoutFile)
{
    RunListForm(kObjList01, preview, layoutFile);
}
