#include "masterdata/MasterDataMenu.h"

#include "masterdata/AdressbuchMenu.h"
#include "masterdata/ArtikelMenu.h"
#include "masterdata/CustomerMenu.h"
#include "masterdata/DocRegisterMenu.h"
#include "masterdata/FremdleistMenu.h"
#include "masterdata/LieferantMenu.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/NotdienstMenu.h"
#include "masterdata/ObjektMenu.h"
#include "masterdata/PersonalMenu.h"
#include "masterdata/RechHeadMenu.h"
#include "masterdata/ReferenceMenu.h"
#include "masterdata/SchluesselMenu.h"
#include "masterdata/TaetigMenu.h"
#include "masterdata/UmStatMenu.h"
#include "masterdata/ZahlIntervMenu.h"

void RegisterMasterDataMenuActions()
{
    WireMasterDataServices();
    RegisterAdressbuchMenuActions();
    RegisterCustomerMenuActions();
    RegisterDocRegisterMenuActions();
    RegisterArtikelMenuActions();
    RegisterLieferantMenuActions();
    RegisterObjektMenuActions();
    RegisterUmStatMenuActions();
    RegisterReferenceMenuActions();
    RegisterRechHeadMenuActions();
    RegisterNotdienstMenuActions();
    RegisterFremdleistMenuActions();
    RegisterZahlIntervMenuActions();
    RegisterTaetigMenuActions();
    RegisterPersonalMenuActions();
    RegisterSchluesselMenuActions();
}
