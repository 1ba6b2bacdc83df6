/*
 * Gathers the set-up of the accounts windows into one call: the areas' own Register and Wire
 * functions run one after another, no result is checked, and an exception in one keeps the later
 * ones from running.
 */
#include "accounts/AccountsMenu.h"

#include "accounts/Auslag.h"
#include "accounts/OpostenMenu.h"
#include "accounts/billing/Rechint.h"
#include "accounts/costs/CostsMenu.h"
#include "accounts/credit/GutschriftWiring.h"
#include "accounts/incoming/IncomingWiring.h"
#include "accounts/payables/OpERMenu.h"
#include "accounts/templates/RgvListWiring.h"
#include "accounts/templates/TemplatesWiring.h"

void RegisterAccountsMenuActions()
{
    RegisterOpostenMenuActions();
    RegisterAuslagMenuActions();
    RegisterRechintMenuActions();
    WireTemplateHooks();
    WireRgvList();
    RegisterCostsMenuActions();
    RegisterOpERMenuActions();
    RegisterIncomingMenuActions();
    WireGutschriften();
}
