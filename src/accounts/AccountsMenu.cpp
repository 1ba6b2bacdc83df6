#include "accounts/AccountsMenu.h"

#include "accounts/Auslag.h"

void RegisterAccountsMenuActions()
{
    // Each accounts window adds its own registration call here.
    RegisterAuslagMenuActions();
}
