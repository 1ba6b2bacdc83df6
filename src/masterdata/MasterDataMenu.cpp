/*
 * Makes the master-data menus usable in a single call: the service hooks are installed first, then
 * each window family registers its own handlers.
 */
#include "masterdata/MasterDataMenu.h"

#include "masterdata/MasterDataServices.h"
#include "masterdata/articles/ArtikelMenu.h"
#include "masterdata/articles/FremdleistMenu.h"
#include "masterdata/articles/LieferantMenu.h"
#include "masterdata/objects/NotdienstMenu.h"
#include "masterdata/objects/ObjektMenu.h"
#include "masterdata/objects/SchluesselMenu.h"
#include "masterdata/objects/TaetigMenu.h"
#include "masterdata/objects/ZahlIntervMenu.h"
#include "masterdata/partners/AdressbuchMenu.h"
#include "masterdata/partners/CustomerMenu.h"
#include "masterdata/partners/RechHeadMenu.h"
#include "masterdata/reference/ReferenceMenu.h"
#include "masterdata/registers/DocRegisterMenu.h"
#include "masterdata/staff/PersonalMenu.h"
#include "masterdata/statistics/UmStatMenu.h"

// Holds no state and checks no result; a new master-data window family gets its menu by adding its
// register call to this list.
void RegisterMasterDataMenuActions()
{
    // Stands first so that the form-creation and picker hooks are already set when the register
    // functions below run.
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
