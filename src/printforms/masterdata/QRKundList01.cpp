#include "core/data/Datamod1.h"
#include "platform/db/table/Table.h"
#include "printforms/frame/ListColumnSets.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The customer list (form type 18000) of the named table in the order (and with useSelection the selection)
// of its window.

namespace
{

const ListForm kKundList01{
    .spec = {"QRKundList01", "Druck Kundenliste", "Kundenliste", "Kunden.DB", "K_IMatch"},
    .columns = CustomerColumns(false),
};

} // namespace

std::unique_ptr<Report> CreateTQRKundList01()
{
    return CreateListForm(kKundList01);
}

void PrintKundlist01Report(
    bool preview, bool useSelection, const QString& tableName, const QString& layoutFile)
{
    // The customer table's order for its own table, else the supplier window's.
    const bool customers = tableName.compare(DataModule1->TabKunden->tableName(), Qt::CaseInsensitive) == 0;
    RunListForm(kKundList01, preview, layoutFile,
        {.tableName = tableName,
            .shown = customers ? DataModule1->TabKunden : DataModule1->TabLieferant,
            .withSelection = useSelection});
}
