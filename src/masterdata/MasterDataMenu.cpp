#include "masterdata/MasterDataMenu.h"

#include "masterdata/MasterDataServices.h"

void RegisterMasterDataMenuActions()
{
    WireMasterDataServices();
}
