#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of cost types (form type 55000) in the order of the cost-type window.

namespace
{

const ListForm kKartList1{
    .spec = {"QRKartList1", "Druck Kostenarten", "Kostenarten", "Kostart.DB", "ANr"},
    .frame = {.style = ListStyle::Reference, .dateElement = "U_Date", .columnBand = "QRBand1"},
    .columns = {
        {"L_RubrikNr", "Rubrik-Nr.", nullptr, nullptr, 18, lcRight, nullptr},
        {"L_Nummer", "Nummer", "A_Nummer", "A_Nr", 18, lcRight, nullptr},
        {"L_Bezeichnung", "Kostenarten-Bezeichnung", "A_Bezeichnung", "A_Text", 60, 0, nullptr},
        {"L_Rubrik", "Rubrikbezeichnung", "A_Rubrik", "A_Rubrikname", 45, 0, nullptr},
        {"L_Gemeinkosten", "Gemeinkosten", "A_Gemeinkosten", "A_Personal", 22, lcYesNo, nullptr},
        {"L_MwstKz", "Mwst-Kz", "A_MwstKz", "A_MwstKz", 17, lcRight, nullptr},
    },
    .shown = &TDataModule1::TabKostart,
    // Overhead prints "Ja" or "Nein"; the rubric number prints under its caption in the first column.
    .detailItems = {{"A_RubrikNr", "A_RubrikNr", 0, 1, 16.5, 4, fiData | fiRight}},
};

} // namespace

std::unique_ptr<Report> CreateTQRKartList1()
{
    return CreateListForm(kKartList1);
}

void PrintKostartlist01Report(bool preview, const QString& layoutFile)
{
    RunListForm(kKartList1, preview, layoutFile);
}
