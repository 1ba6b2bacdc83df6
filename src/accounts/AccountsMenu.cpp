#include "accounts/AccountsMenu.h"

#include "accounts/Auslag.h"
#include "accounts/OpostenMenu.h"
#include "accounts/billing/Rechint.h"
#include "accounts/costs/CostsMenu.h"

void RegisterAccountsMenuActions()
{
    RegisterOpostenMenuActions();
    RegisterAuslagMenuActions();
    RegisterRechintMenuActions();
    RegisterCostsMenuActions();
}
