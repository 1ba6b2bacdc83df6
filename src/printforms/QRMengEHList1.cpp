/*
 * Describes the list of units as data, a form specification and its columns, and leaves layout and
 * printing to the shared list code. Both entry points use the same constants, so a created report
 * and a printed one start from the same definition.
 */
#include "printforms/SimpleListReport.h"
#include "printforms/SimpleListReports.h"

// The list of units (form type 48000).

namespace
{

// Belongs to this list alone and outlives the single call.
bool ReportBusy = false;

const ListFormSpec kSpec{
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

const std::vector<ListColumn> kColumns = {
    {"L_LfdNr", "Lfd-Nr.", "M_LfdNr", "VE_ID", 18, 0, nullptr},
    {"L_Kurzname", "Kurzbezeichnung", "M_Kurzname", "VE_Kurz", 35, 0, nullptr},
    {"L_Bezeichnung", "Bezeichnung der Mengeneinheit", "M_Bezeichnung", "VE_Lang", 80, 0, nullptr},
};

} // namespace

std::unique_ptr<Report> CreateTQRMengEHList1()
{
    return std::make_unique<SimpleListReport>(kSpec, kColumns);
}

void PrintMengEH01Report(bool preview, const QString& layoutFile)
{
    RunDesignedList(ReportBusy, kSpec, kColumns, preview, layoutFile);
}
