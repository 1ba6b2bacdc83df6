/*
 * Prints the payment terms with two discount stages and the net period as a reference list from
 * one constant.
 */
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of payment terms (form type 53000).

namespace
{

// Both discount columns bear the caption Skonto %, so the field tells them apart: Z_Tage goes with
// Z_Skonto for the first stage, Z_Tage2 with Z_Skonto2 for the second. Keep each pair side by
// side, or the days would be read with the wrong rate.
const ListForm kZahlbedList1{
    .spec = {"QRZahlbedList1", "Druck  Zahlungsbedingungen", "Zahlungsbedingungen", "Zahlbed.DB", "I_ZText"},
    .frame = {.style = ListStyle::Reference},
    .columns = {
        {"L_Kurzname", "Kurzbezeichnung", "Z_Kurzname", "Z_Kurz", 28, 0, nullptr},
        {"L_Text", "Text", "Z_Text", "Z_Text", 70, lcWrap, nullptr},
        {"L_SkontoTage1", "Tage 1", "Z_SkontoTage1", "Z_Tage", 13, lcRight, nullptr},
        {"L_Skonto1", "Skonto %", "Z_Skonto1", "Z_Skonto", 17, lcRight, "#0.00 %"},
        {"L_Tage2", "Tage 2", "Z_Tage2", "Z_Tage2", 13, lcRight, nullptr},
        {"L_Skonto2", "Skonto %", "Z_Skonto2", "Z_Skonto2", 17, lcRight, "#0.00 %"},
        {"L_NettoTage", "Nettotge", "Z_NettoTage", "Z_NettoTage", 16, lcRight, nullptr},
    },
};

} // namespace

std::unique_ptr<Report> CreateTQRZahlbedList1()
{
    return CreateListForm(kZahlbedList1);
}

void PrintZahlbed01Report(bool preview, const QString& layoutFile)
{
    RunListForm(kZahlbedList1, preview, layoutFile);
}
