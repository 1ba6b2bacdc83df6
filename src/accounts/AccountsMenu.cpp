#include "accounts/AccountsMenu.h"

void RegisterAccountsMenuActions()
{
    // Each accounts window adds its own registration call here.
}
