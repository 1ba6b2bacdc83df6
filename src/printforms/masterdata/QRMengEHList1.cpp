/*
 * Describes a three-column list of units of measure as a constant, which one function turns into a
 * form and the other runs as a preview or print.
 */
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of units (form type 48000).

namespace
{

// VE_ID, printed here as the running number, is also the key by which the article lists look up
// their units.
const ListForm kMengEHList1{
    .spec = {"QRMengEHList1", "Druck Mengeneinheiten", "Mengeneinheiten", "MgEinh.db"},
    .frame = {.style = ListStyle::Reference},
    .columns = {
        {"L_LfdNr", "Lfd-Nr.", "M_LfdNr", "VE_ID", 18, 0, nullptr},
        {"L_Kurzname", "Kurzbezeichnung", "M_Kurzname", "VE_Kurz", 35, 0, nullptr},
        {"L_Bezeichnung", "Bezeichnung der Mengeneinheit", "M_Bezeichnung", "VE_Lang", 80, 0, nullptr},
    },
};

} // namespace

std::unique_ptr<Report> CreateTQRMengEHList1()
{
    return CreateListForm(kMengEHList1);
}

void PrintMengEH01Report(bool preview, const QString& layoutFile)
{
    RunListForm(kMengEHList1, preview, layoutFile);
}
