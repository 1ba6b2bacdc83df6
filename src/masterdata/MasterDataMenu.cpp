#include "masterdata/MasterDataMenu.h"

#include "masterdata/UmStatMenu.h"

void RegisterMasterDataMenuActions()
{
    RegisterUmStatMenuActions();
}
