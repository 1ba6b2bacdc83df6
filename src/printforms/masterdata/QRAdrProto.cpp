/*
 * Describes the protocol list as one constant and offers two ways to use it: creating the report
 * alone or running it with a preview flag and a layout file.
 */
#include "printforms/frame/SimpleListReports.h"
#include "printforms/masterdata/AddressEntryForm.h"

// The address protocols (form type 22100) with the order and selection of the address book.

namespace
{

// Captions and entry fields are paired by their left edge: "Art" and S_ProtokollArt both start at
// 45, "Text" and S_Protokolltext at 75, so a column has to be moved in both lists. Artbezeich is
// not tied to the entry table alone: the lookup at the end defines it through AP_Art and
// Apnames.DB, and its name must match in both places.
const ListForm kAdrProto = AddressEntryForm("QRAdrProto",
    {
        {"QRLabel3", "Art", 45, 10, 30, 4, fiBold},
        {"lbProtoText", "Text", 75, 10, 105, 4, fiBold},
        {"lb_Param1", "Param 1", 35, 15, 24, 4, fiBold | fiOff},
        {"lb_Param2", "Param 2", 60, 15, 24, 4, fiBold | fiOff},
        {"lb_Param3", "Param 3", 85, 15, 24, 4, fiBold | fiOff},
        {"lb_Param4", "Param 4", 110, 15, 24, 4, fiBold | fiOff},
    },
    {.table = "AdrProto.DB",
        .index = "I_AdrDateTime",
        .masterFields = "A_ID",
        .items =
            {
                {"S_ProtokollArt", "Artbezeich", 45, 0, 30, 4, fiData},
                {"S_Protokolltext", "AP_Text", 75, 0, 105, 4, fiData | fiWrap},
                {"S_Param1", "AP_Param1", 35, 5, 24, 4, fiData | fiOff},
                {"S_Param2", "AP_Param2", 60, 5, 24, 4, fiData | fiOff},
                {"S_Param3", "AP_Param3", 85, 5, 24, 4, fiData | fiOff},
                {"S_Param4", "AP_Param4", 110, 5, 24, 4, fiData | fiOff},
            },
        .lookups = {{"Artbezeich", "AP_Art", "Apnames.DB", "AP_ID", "AP_Name"}}},
    "AP_Date", "AP_Time");

} // namespace

std::unique_ptr<Report> CreateTQRAdrProto()
{
    return CreateListForm(kAdrProto);
}

void PrintAdrProtoReport(bool preview, const QString& layoutFile)
{
    RunListForm(kAdrProto, preview, layoutFile);
}
