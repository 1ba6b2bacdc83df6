/*
 * Prints the interval patterns as a reference list of number, name and definition from one
 * constant.
 */
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of report interval patterns (form type 54000).

namespace
{

// The definition may wrap because a pattern can be longer than its column; the widths 18 + 60 +
// 100 already take up 178.
const ListForm kZahlInterv01{
    .spec = {"QRZahlInterv01", "Druck Berichtsintervalle", "Berichtsintervalle", "ZahlIV.DB"},
    .frame = {.style = ListStyle::Reference, .pageElement = "QRSeite"},
    .columns = {
        {"L_LfdNr", "Lfd. Nr.", "Z_LfdNr", "ZI_ID", 18, 0, nullptr},
        {"L_Bezeichnung", "Bezeichnung", "Z_Bezeichnung", "ZI_Text", 60, 0, nullptr},
        {"L_Definition", "Definition", "Z_Definition", "ZI_Pattern", 100, lcWrap, nullptr},
    },
};

} // namespace

std::unique_ptr<Report> CreateTQRZahlInterv01()
{
    return CreateListForm(kZahlInterv01);
}

void PrintZahlInterv01Report(bool preview, const QString& layoutFile)
{
    RunListForm(kZahlInterv01, preview, layoutFile);
}
