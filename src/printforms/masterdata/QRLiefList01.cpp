#include "core/data/Datamod1.h"
#include "printforms/frame/ListColumnSets.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The supplier list (form type 79000) of the named table in the order (and with useSelection the selection)
// of the supplier window.

namespace
{

const ListForm kLiefList01{
    .spec = {"QRLiefList01", "Kundenliste Format 01", "Lieferantenliste", "Liefrnt.DB", "K_IMatch"},
    .columns = CustomerColumns(true),
    .shown = &TDataModule1::TabLieferant,
};

} // namespace

std::unique_ptr<Report> CreateTQRLiefList01()
{
    return CreateListForm(kLiefList01);
}

void PrintLieflist01Report(
    bool preview, bool useSelection, const QString& tableName, const QString& layoutFile)
{
    RunListForm(kLiefList01, preview, layoutFile, {.tableName = tableName, .withSelection = useSelection});
}
