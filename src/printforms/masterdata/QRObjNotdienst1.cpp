/*
 * Lists the emergency services assigned to one object, again as a constant read by a building and
 * a printing function. The rows come from the assignment table ObjektND.db, the details of each
 * service from the joined Notdnst.DB. Printing needs an object number as key, while the heading
 * reads the data module's current object.
 */
#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The emergency services of one object (form type 70000).

namespace
{

// Fields of Notdnst.DB carry lcJoined; OND_Info has no such flag because it belongs to the
// assignment table itself. An entry may have a label without a value, such as L_Plz, or a value
// without a label, such as K_Plz further down, so switching on a postcode column takes both
// entries.
const ListForm kObjNotdienst1{
    .spec = {"QRObjNotdienst1", "Druck Objekt-Notdienste", "Notdienst-Liste zu Objekt-Nr. ", "ObjektND.db", "OND_I_ObjNd"},
    .columns = {
        {"L_KundenNr", "Kd-Nr.", "K_NotdienstNr", "ND_Nr", 14, lcRight | lcJoined, nullptr},
        {"L_Branche", "Branche", "K_Branche", "ND_Branche", 30, lcOff | lcJoined, nullptr},
        {"L_Suchbegriff", "Firmenname", "K_Suchbegriff", "ND_Match", 44, lcJoined, nullptr},
        {"L_Telefon1", "Telefon", "K_Telefon", "ND_Telefon", 28, lcJoined, nullptr},
        {"L_Telefon2", "Handy", "K_Handy", "ND_Handy", 28, lcJoined, nullptr},
        {"L_Strasse", "Straße", "K_Strasse", "ND_Strasse", 46, lcJoined, nullptr},
        {"L_Plz", "Plz", nullptr, nullptr, 12, lcOff, nullptr},
        {"L_Ort", "Ort", nullptr, nullptr, 30, lcOff, nullptr},
        {"L_Name1", "Name 1", "K_Name1", "ND_Name1", 30, lcOff | lcJoined, nullptr},
        {"L_Name2", "Name 2", "K_Name2", "ND_Name2", 30, lcOff | lcJoined, nullptr},
        {"L_Bankname", "Bankname", "K_Bankname", "ND_Bankname", 30, lcOff | lcJoined, nullptr},
        {"L_Blz", "BLZ", "K_Blz", "ND_BankBlz", 20, lcOff | lcJoined, nullptr},
        {"L_KontoNr", "Konto-Nr.", "K_KontoNr", "ND_BankKontoNr", 20, lcOff | lcJoined, nullptr},
        {"L_Umsatz_ges", "Umsatz", nullptr, nullptr, 20, lcOff, nullptr},
        {"L_Zahlart", "Zahlart", nullptr, nullptr, 20, lcOff, nullptr},
        {"L_Fax", "Fax", "K_Fax", "ND_Fax", 25, lcOff | lcJoined, nullptr},
        {nullptr, nullptr, "K_Email", "ND_Email", 45, lcOff | lcJoined, nullptr},
        {nullptr, nullptr, "K_Memo", "ND_Memo", 90, lcOff | lcJoined, nullptr},
        {nullptr, nullptr, "OND_Info", "OND_Info", 60, lcOff, nullptr},
        {nullptr, nullptr, "K_Plz", "ND_Plz", 12, lcOff | lcJoined, nullptr},
        {nullptr, nullptr, "K_Ort", "ND_Ort", 30, lcOff | lcJoined, nullptr},
    },
    .filter = "OND_ObjNr=%1",
    // The emergency service of each row comes from its own table.
    .join = {"Notdnst.DB", "ND_I_Nr", "OND_NdNr"},
    // The object beside the title: the data module's current object.
    .beside = {&TDataModule1::TabObjekt, "O_ObjektNr1", "O_Nr", "L_Trenner1", "O_Suchbegriff1", "O_Match"},
};

} // namespace

std::unique_ptr<Report> CreateTQRObjNotdienst1()
{
    return CreateListForm(kObjNotdienst1);
}

// The key belongs to %1 in the filter: object 12 gives OND_ObjNr=12. The number beside the title
// comes from TabObjekt instead, so that table should stand on the same object, or heading and rows
// would speak of different ones.
void PrintObjektNotdienst1Report(int objektNr, bool preview, const QString& layoutFile)
{
    RunListForm(kObjNotdienst1, preview, layoutFile, {.key = objektNr});
}
