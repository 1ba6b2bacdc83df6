#include "masterdata/MasterDataMenu.h"

#include "masterdata/CustomerMenu.h"
#include "masterdata/MasterDataServices.h"

void RegisterMasterDataMenuActions()
{
    WireMasterDataServices();
    RegisterCustomerMenuActions();
}
