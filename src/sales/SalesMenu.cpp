#include "sales/SalesMenu.h"

#include "sales/transfer/RechnungOPTransfer.h"

void RegisterSalesMenuActions()
{
    // Each sales window adds its own registration call here.
    RegisterRechnungOPTransferMenuActions();
}
