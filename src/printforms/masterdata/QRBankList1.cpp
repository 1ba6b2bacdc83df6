#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of banks (form type 45000).

namespace
{

bool BankList1Busy = false;

const ListFormSpec kBankList1Spec{
    .reportName = "QRBankList1",
    .reportTitle = "Druck Bankenliste",
    .title = "Banken",
    .tableName = "Banken.DB",
    .heading = "F_Listenkopf",
    .dateElement = "QR_Druckdatum",
    .pageElement = "QR_Seite",
    .reserves = false,
    .dateText = ListFormSpec::DateText::DateWideTime,
};

const std::vector<ListColumn> kBankList1Columns = {
    {"L_Bankname", "Name der Bank", "B_Bankname", "BankName", 90, 0, nullptr},
    {"L_BankBlu", "Bankleitzahl", "B_BankBlz", "BankBLZ", 40, 0, nullptr},
};

} // namespace

std::unique_ptr<Report> CreateTQRBankList1()
{
    return std::make_unique<SimpleListReport>(kBankList1Spec, kBankList1Columns);
}

void PrintBanklistReport(bool preview, const QString& layoutFile)
{
    RunDesignedList(BankList1Busy, kBankList1Spec, kBankList1Columns, preview, layoutFile);
}
