#include "sales/SalesMenu.h"

#include "sales/invoices/Rechnung.h"

void RegisterSalesMenuActions()
{
    // Each sales window adds its own registration call here.
    RegisterRechnungMenuActions();
}
