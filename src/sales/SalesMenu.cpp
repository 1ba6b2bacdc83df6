#include "sales/SalesMenu.h"

void RegisterSalesMenuActions()
{
    // Each sales window adds its own registration call here.
}
