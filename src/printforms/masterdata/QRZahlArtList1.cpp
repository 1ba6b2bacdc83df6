/*
 * Prints the payment types as a plain two-column reference list from one constant.
 */
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of payment types (form type 52000).

namespace
{

// No data module table is named under shown, so the list is not tied to what a window displays,
// and Datamod1.h is not needed here.
const ListForm kZahlArtList1{
    .spec = {"QRZahlArtList1", "Druck Zahlarten", "Zahlungsarten", "Zahlart.DB", "I_ZaText"},
    .frame = {.style = ListStyle::Reference, .titleLabel = "QRLabel19"},
    .columns = {
        {"L_TextNr", "Text-Nr.", "Z_TextNr", "ZA_ID", 20, 0, nullptr},
        {"L_Bezeichnung", "Bezeichnung der Zahlungsart", "Z_Bezeichnung", "ZA_Text", 100, 0, nullptr},
    },
};

} // namespace

std::unique_ptr<Report> CreateTQRZahlArtList1()
{
    return CreateListForm(kZahlArtList1);
}

void PrintZahlart01Report(bool preview, const QString& layoutFile)
{
    RunListForm(kZahlArtList1, preview, layoutFile);
}
