/*
 * Describes one list as constant data and gives it to the shared list code in two ways:
 * CreateListForm builds the report from it, and RunListForm prints it with a preview flag and a
 * layout file. Both read the same constant, so a changed column or lookup reaches the design and
 * the printout together.
 */
#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The object address list (form type 17000) with the order and selection of the object window; no page header
// on page 1.

namespace
{

// The nine widths add up to 180, so a wider column has to take its space from another to keep that
// total. KundenName is the lookup below: O_Kunde is matched with K_Nr in Kunden.DB and K_Match is
// printed.
const ListForm kObjList2{
    .spec = {"QRObjList2", "Druck Objektliste Adressen", "Objekte", "Objekte.DB", "O_INr"},
    .columns = {
        {"L_ObjektNr", "Obj.-Nr.", "O_ObjektNr", "O_Nr", 12, lcRight, nullptr},
        {"L_Suchbegriff", "Suchbegriff", "O_Suchbegriff", "O_Match", 26, 0, nullptr},
        {"L_Strasse", "Straße", "O_Strasse", "O_Strasse", 28, 0, nullptr},
        {"L_Plz", "Plz", "O_Plz", "O_Plz", 11, 0, nullptr},
        {"L_Ort", "Ort", "O_Ort", "O_Ort", 24, 0, nullptr},
        {"L_Kunde", "Kunde", "O_Kundenname", "KundenName", 25, 0, nullptr},
        {"L_Name1", "Name 1", "O_Name1", "O_Name1", 18, 0, nullptr},
        {"L_Name2", "Name 2", "O_Name2", "O_Name2", 18, 0, nullptr},
        {"L_Name3", "Name 3", "O_Name3", "O_Name3", 18, 0, nullptr},
    },
    .lookups = {{"KundenName", "O_Kunde", "Kunden.DB", "K_Nr", "K_Match"}},
    .shown = &TDataModule1::TabObjekt,
    .withSelection = true,
    .withTable = true,
    .headingInTitle = true,
};

} // namespace

std::unique_ptr<Report> CreateTQRObjList2()
{
    return CreateListForm(kObjList2);
}

void PrintObjlist02Report(bool preview, const QString& layoutFile)
{
    RunListForm(kObjList2, preview, layoutFile);
}
