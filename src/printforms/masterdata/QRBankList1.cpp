/*
 * Describes a two-column bank list as a constant and passes it to the shared list code, once to
 * create the form and once to run it.
 */
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of banks (form type 45000).

namespace
{

// The spec ends after the table name, so its remaining members keep their defaults.
const ListForm kBankList1{
    .spec = {"QRBankList1", "Druck Bankenliste", "Banken", "Banken.DB"},
    .frame = {.style = ListStyle::Reference, .dateElement = "QR_Druckdatum", .columnBand = "QRBand1", .dateText = ListFrame::DateText::DateWideTime},
    .columns = {
        {"L_Bankname", "Name der Bank", "B_Bankname", "BankName", 90, 0, nullptr},
        {"L_BankBlu", "Bankleitzahl", "B_BankBlz", "BankBLZ", 40, 0, nullptr},
    },
};

} // namespace

std::unique_ptr<Report> CreateTQRBankList1()
{
    return CreateListForm(kBankList1);
}

void PrintBanklistReport(bool preview, const QString& layoutFile)
{
    RunListForm(kBankList1, preview, layoutFile);
}
