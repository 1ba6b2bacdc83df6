#include "masterdata/MasterDataMenu.h"

#include "masterdata/CustomerMenu.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/ReferenceMenu.h"
#include "masterdata/UmStatMenu.h"

void RegisterMasterDataMenuActions()
{
    WireMasterDataServices();
    RegisterCustomerMenuActions();
    RegisterUmStatMenuActions();
    RegisterReferenceMenuActions();
}
