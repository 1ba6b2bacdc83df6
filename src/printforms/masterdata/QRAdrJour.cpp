#include "printforms/frame/SimpleListReports.h"
#include "printforms/masterdata/AddressEntryForm.h"

// The address journal (form type 22200) with the order and selection of the address book.

namespace
{

const ListForm kAdrJour = AddressEntryForm("QRAdrJour", {{"lbProtoText", "Text", 45, 10, 135, 4, fiBold}},
    {.table = "AdrJour.db",
        .index = "I_AdrDT",
        .masterFields = "A_ID",
        .items = {{"RE_Info", "AJ_Info", 45, 0, 135, 4, fiRich}}},
    "AJ_Date", "AJ_TIme");

} // namespace

std::unique_ptr<Report> CreateTQRAdrJour()
{
    return CreateListForm(kAdrJour);
}

void PrintAdrJourReport(bool preview, const QString& layoutFile)
{
    RunListForm(kAdrJour, preview, layoutFile);
}
