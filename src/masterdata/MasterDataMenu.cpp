#include "masterdata/MasterDataMenu.h"

#include "masterdata/AdressbuchMenu.h"
#include "masterdata/ArtikelMenu.h"
#include "masterdata/CustomerMenu.h"
#include "masterdata/DocRegisterMenu.h"
#include "masterdata/LieferantMenu.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/PersonalMenu.h"
#include "masterdata/ReferenceMenu.h"
#include "masterdata/SchluesselMenu.h"
#include "masterdata/UmStatMenu.h"

void RegisterMasterDataMenuActions()
{
    WireMasterDataServices();
    RegisterAdressbuchMenuActions();
    RegisterCustomerMenuActions();
    RegisterDocRegisterMenuActions();
    RegisterArtikelMenuActions();
    RegisterLieferantMenuActions();
    RegisterUmStatMenuActions();
    RegisterReferenceMenuActions();
    RegisterPersonalMenuActions();
    RegisterSchluesselMenuActions();
}
