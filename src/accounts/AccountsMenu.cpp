#include "accounts/AccountsMenu.h"

#include "accounts/Auslag.h"
#include "accounts/OpostenMenu.h"

void RegisterAccountsMenuActions()
{
    RegisterOpostenMenuActions();
    RegisterAuslagMenuActions();
}
