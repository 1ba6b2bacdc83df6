#include "masterdata/MasterDataMenu.h"

#include "masterdata/AdressbuchMenu.h"
#include "masterdata/CustomerMenu.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/UmStatMenu.h"

void RegisterMasterDataMenuActions()
{
    WireMasterDataServices();
    RegisterAdressbuchMenuActions();
    RegisterCustomerMenuActions();
    RegisterUmStatMenuActions();
}
