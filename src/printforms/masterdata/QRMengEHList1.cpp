#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of units (form type 48000).

namespace
{

bool MengEHList1Busy = false;

const ListFormSpec kMengEHList1Spec{
    .reportName = "QRMengEHList1",
    .reportTitle = "Druck Mengeneinheiten",
    .title = "Mengeneinheiten",
    .tableName = "MgEinh.db",
    .heading = "F_Listenkopf",
    .dateElement = "U_Datum",
    .columnBand = "ColumnHeaderBand1",
    .pageElement = "QR_Seite",
    .reserves = false,
};

const std::vector<ListColumn> kMengEHList1Columns = {
    {"L_LfdNr", "Lfd-Nr.", "M_LfdNr", "VE_ID", 18, 0, nullptr},
    {"L_Kurzname", "Kurzbezeichnung", "M_Kurzname", "VE_Kurz", 35, 0, nullptr},
    {"L_Bezeichnung", "Bezeichnung der Mengeneinheit", "M_Bezeichnung", "VE_Lang", 80, 0, nullptr},
};

} // namespace

std::unique_ptr<Report> CreateTQRMengEHList1()
{
    return std::make_unique<SimpleListReport>(kMengEHList1Spec, kMengEHList1Columns);
}

void PrintMengEH01Report(bool preview, const QString& layoutFile)
{
    RunDesignedList(MengEHList1Busy, kMengEHList1Spec, kMengEHList1Columns, preview, layoutFile);
}
