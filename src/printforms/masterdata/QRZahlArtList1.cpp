#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of payment types (form type 52000).

namespace
{

bool ZahlArtList1Busy = false;

const ListFormSpec kZahlArtList1Spec{
    .reportName = "QRZahlArtList1",
    .reportTitle = "Druck Zahlarten",
    .title = "Zahlungsarten",
    .tableName = "Zahlart.DB",
    .indexName = "I_ZaText",
    .titleLabel = "QRLabel19",
    .heading = "F_Listenkopf",
    .dateElement = "U_Datum",
    .columnBand = "ColumnHeaderBand1",
    .pageElement = "QR_Seite",
    .reserves = false,
};

const std::vector<ListColumn> kZahlArtList1Columns = {
    {"L_TextNr", "Text-Nr.", "Z_TextNr", "ZA_ID", 20, 0, nullptr},
    {"L_Bezeichnung", "Bezeichnung der Zahlungsart", "Z_Bezeichnung", "ZA_Text", 100, 0, nullptr},
};

} // namespace

std::unique_ptr<Report> CreateTQRZahlArtList1()
{
    return std::make_unique<SimpleListReport>(kZahlArtList1Spec, kZahlArtList1Columns);
}

void PrintZahlart01Report(bool preview, const QString& layoutFile)
{
    RunDesignedList(ZahlArtList1Busy, kZahlArtList1Spec, kZahlArtList1Columns, preview, layoutFile);
}
