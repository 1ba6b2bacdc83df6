/*
 * Prints the bought-in services with object, cost type and amounts, and below each one its
 * formatted long text on a row of its own. The constant holds the whole form; one function builds
 * it, the other prints it in the order of the data module's table.
 */
#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of bought-in services (form type 51000) in the order of their window.

namespace
{

// Rows hold the object's ID, not its number, so both lookups go through S_ObjID to O_ID and bring
// back O_Nr and O_Match. The six labels switched off at the top belong to the six values switched
// off at the end; each pair has equal widths and should be turned on together. The visible columns
// add up to 180. The long text starts under R_ObjektBezeich, after 18 + 14 = 32, and its 148 reach
// the same 180.
const ListForm kFremdlst01{
    .spec = {"QR_Fremdlst01", "Druck Fremdleistungen", "Fremdleistungen", "Fremdlst.DB"},
    .frame = {.heading = "F_Listenkopf", .columnBand = "Lb_Einheit"},
    .columns = {
        {"L_Menge", "Menge", nullptr, nullptr, 18, lcOff, nullptr},
        {"L_Einheit", "Einheit", nullptr, nullptr, 18, lcOff, nullptr},
        {"L_LiefartNr", "Lief.-Art.-Nr.", nullptr, nullptr, 25, lcOff, nullptr},
        {"L_Buchnr", "Gebucht", nullptr, nullptr, 18, lcOff, nullptr},
        {"L_MwstKz", "Mwst-Kz", nullptr, nullptr, 15, lcOff, nullptr},
        {"L_MwstSatz", "Mwst-Satz", nullptr, nullptr, 18, lcOff, nullptr},
        {"L_ER_Nr", "Er-Nr.", "R_ERNr", "R_Nr", 18, 0, nullptr},
        {"L_ObjNr", "Obj.-Nr.", "R_ObjNr", "ObjNr", 14, lcRight, nullptr},
        {"L_Suchbegriff", "Objekt-Bezeichnung", "R_ObjektBezeich", "ObjBezeich", 38, 0, nullptr},
        {"L_Kurztext", "Kurztext", "R_Kurztext", "S_Kurztext", 38, 0, nullptr},
        {"L_Kostart", "Kostart", "R_Kostart", "S_KostArt", 14, lcRight, nullptr},
        {"L_Netto", "Netto", "R_Netto", "S_Netto", 20, lcRight, nullptr},
        {"L_Mwst", "Mwst", "R_Mwstbetrag", "S_MwstBetrag", 18, lcRight, nullptr},
        {"L_Brutto", "Brutto", "R_Brutto", "S_Brutto", 20, lcRight, nullptr},
        {nullptr, nullptr, "QRDBRichText1", "S_Text", 148, lcNewRow | lcRich, nullptr},
        {nullptr, nullptr, "R_Buchnr", "S_Gebucht", 18, lcOff, nullptr},
        {nullptr, nullptr, "R_LiefartNr", "S_LiefArtNr", 25, lcOff, nullptr},
        {nullptr, nullptr, "R_Menge", "S_Menge", 18, lcOff, nullptr},
        {nullptr, nullptr, "R_Einheit", "S_MengBez", 18, lcOff, nullptr},
        {nullptr, nullptr, "R_MwstKz", "S_MwstKz", 15, lcOff, nullptr},
        {nullptr, nullptr, "R_MwstSatz", "S_Mwst", 18, lcOff, nullptr},
    },
    .lookups = {{"ObjNr", "S_ObjID", "Objekte.DB", "O_ID", "O_Nr"},
        {"ObjBezeich", "S_ObjID", "Objekte.DB", "O_ID", "O_Match"}},
    .shown = &TDataModule1::TabFremdLeist,
    .aligns = {{"QRDBRichText1", "R_ObjektBezeich"}},
};

} // namespace

std::unique_ptr<Report> CreateTQR_Fremdlst01()
{
    return CreateListForm(kFremdlst01);
}

void PrintFremdlstReport(bool preview, const QString& layoutFile)
{
    RunListForm(kFremdlst01, preview, layoutFile);
}
