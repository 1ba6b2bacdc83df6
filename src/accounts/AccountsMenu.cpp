#include "accounts/AccountsMenu.h"

#include "accounts/OpostenMenu.h"

void RegisterAccountsMenuActions()
{
    RegisterOpostenMenuActions();
}
