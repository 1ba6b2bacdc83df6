/*
 * Describes the tax rates with their periods of validity as one constant, used both to create the
 * form and to run it.
 */
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of VAT rates (form type 49000).

namespace
{

// The widths fill 180: 15 + 30 + 55 + 20 + 30 + 30. The rate and the two dates carry their own
// formats, as the last entry of the column; a null there sets none.
const ListForm kMwstList1{
    .spec = {"QRMwstList1", "Druck Mwst-Sätze", "Steuersätze", "MwstSatz.DB", "M_INr"},
    .frame = {.style = ListStyle::Reference, .dateText = ListFrame::DateText::DateWideTime},
    .columns = {
        {"L_Ident", "Ident", "S_Ident", "Mwst_Nr", 15, 0, nullptr},
        {"L_Kurzname", "Kurzbezeichnung", "S_Kurzname", "Mwst_Kurz", 30, 0, nullptr},
        {"L_Bezeichnung", "Bezeichnung", "S_Bezeichnung", "Mwst_Lang", 55, 0, nullptr},
        {"L_Steuersatz", "Satz", "S_Steuersatz", "Mwst_Satz", 20, lcRight, "##0.00 %"},
        {"L_GueltigVon", "Gültig von", "S_GueltigVon", "Mwst_GueltigVon", 30, lcRight, "dd.mm.yyyy"},
        {"L_GueltigBis", "Gültig bis", "S_GueltigBis", "Mwst_GueltigBis", 30, lcRight, "dd.mm.yyyy"},
    },
};

} // namespace

std::unique_ptr<Report> CreateTQRMwstList1()
{
    return CreateListForm(kMwstList1);
}

void PrintMwstList1Report(bool preview, const QString& layoutFile)
{
    RunListForm(kMwstList1, preview, layoutFile);
}
