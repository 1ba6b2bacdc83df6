#include "accounts/AccountsMenu.h"

#include "accounts/Auslag.h"
#include "accounts/OpostenMenu.h"
#include "accounts/billing/Rechint.h"
#include "accounts/payables/OpERMenu.h"

void RegisterAccountsMenuActions()
{
    RegisterOpostenMenuActions();
    RegisterAuslagMenuActions();
    RegisterRechintMenuActions();
    RegisterOpERMenuActions();
}
