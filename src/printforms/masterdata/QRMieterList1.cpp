/*
 * Lists the tenants belonging to one object, whose number is read from the object table at the
 * moment of printing.
 */
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The tenants of the data module's current object (form type 36000).

namespace
{

// Go by the captions, not the label names: L_Strasse heads the telephone, L_Plz the family and
// L_Ort the subtenant.
const ListForm kMieterList1{
    .spec = {"QRMieterList1", "Druck Mieterliste", "Mieter zu Objekt", "OMieter.DB", "OM_I_OBN"},
    .columns = {
        {"L_Kundenname", "Name", nullptr, nullptr, 0, lcOff | lcCaptionOn, nullptr},
        {"L_ObjNr", "Mieter-Nr.", "M_MieterNr", "OM_Nr", 18, lcRight, nullptr},
        {"L_Suchbegriff", "Bereich", "M_Bereich", "OM_Bereich", 30, 0, nullptr},
        {nullptr, nullptr, "M_Name", "OM_Name", 40, 0, nullptr},
        {"L_Strasse", "Telefon", "M_Telefon", "OM_Telefon", 28, 0, nullptr},
        {"L_Plz", "Familie", "M_Familie", "OM_Familie", 30, 0, nullptr},
        {"L_Ort", "Untermieter", "M_Untermieter", "OM_Untermieter", 34, 0, nullptr},
        {nullptr, nullptr, "M_Memo", "OM_Memo", 132, lcNewRow | lcWrap, nullptr},
    },
    .filter = "OM_Onr=%1",
    // The name caption stands over the name column.
    .aligns = {{"L_Kundenname", "M_Name", ListAlign::Place}, {"M_Memo", "M_Bereich"}},
    .beside = {&TDataModule1::TabObjekt, "O_ObjektNr", "O_Nr", nullptr, "O_ObjektName", "O_Match"},
};

} // namespace

std::unique_ptr<Report> CreateTQRMieterList1()
{
    return CreateListForm(kMieterList1);
}

void PrintMieterList1Report(bool preview, const QString& layoutFile)
{
    // The object table must already stand on the wanted object. Its O_Nr is the key for the
    // filter, so 17 gives "OM_Onr=17"; 0 is the fallback. The object shown beside the list comes
    // from the same table.
    RunListForm(kMieterList1, preview, layoutFile,
        {.key = FieldAsIntDef(DataModule1->TabObjekt, QStringLiteral("O_Nr"), 0)});
}
