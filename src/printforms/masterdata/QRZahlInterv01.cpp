#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of report interval patterns (form type 54000).

namespace
{

bool ZahlInterv01Busy = false;

const ListFormSpec kZahlInterv01Spec{
    .reportName = "QRZahlInterv01",
    .reportTitle = "Druck Berichtsintervalle",
    .title = "Berichtsintervalle",
    .tableName = "ZahlIV.DB",
    .heading = "F_Listenkopf",
    .dateElement = "U_Datum",
    .columnBand = "ColumnHeaderBand1",
    .pageElement = "QRSeite",
    .reserves = false,
};

const std::vector<ListColumn> kZahlInterv01Columns = {
    {"L_LfdNr", "Lfd. Nr.", "Z_LfdNr", "ZI_ID", 18, 0, nullptr},
    {"L_Bezeichnung", "Bezeichnung", "Z_Bezeichnung", "ZI_Text", 60, 0, nullptr},
    {"L_Definition", "Definition", "Z_Definition", "ZI_Pattern", 100, lcWrap, nullptr},
};

} // namespace

std::unique_ptr<Report> CreateTQRZahlInterv01()
{
    return std::make_unique<SimpleListReport>(kZahlInterv01Spec, kZahlInterv01Columns);
}

void PrintZahlInterv01Report(bool preview, const QString& layoutFile)
{
    RunDesignedList(ZahlInterv01Busy, kZahlInterv01Spec, kZahlInterv01Columns, preview, layoutFile);
}
