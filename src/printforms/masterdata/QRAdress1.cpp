#include "core/data/Datamod1.h"
#include "printforms/frame/ListColumnSets.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The address list (form type 22000) with the order and selection of the address book.

namespace
{

const ListForm kAdress1{
    .spec = {"QRAdress1", "Objektliste Format 01", "Adressen", "Adress.DB", "A_INr"},
    .columns = AddressColumns(),
    .shown = &TDataModule1::TabAdress,
    .withSelection = true,
    .withTable = true,
    .footer = ListFooter::Hidden,
};

} // namespace

std::unique_ptr<Report> CreateTQRAdress1()
{
    return CreateListForm(kAdress1);
}

void PrintAdress01Report(bool preview, const QString& layoutFile)
{
    RunListForm(kAdress1, preview, layoutFile);
}
