#include "masterdata/MasterDataMenu.h"

#include "masterdata/CustomerMenu.h"

void RegisterMasterDataMenuActions()
{
    RegisterCustomerMenuActions();
}
