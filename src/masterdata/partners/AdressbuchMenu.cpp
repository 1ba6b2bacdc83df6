/*
 * Hooks the address book into the program: a menu action that opens it after a check of right 62,
 * and two service slots other modules can call.
 */
#include "masterdata/partners/AdressbuchMenu.h"

#include "core/rules/DataModuleRulesSuppliers.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "masterdata/partners/AdressFilter.h"
#include "masterdata/partners/Adressbuch.h"
#include "shell/main/MenuRegistry.h"

namespace
{

constexpr TRightFunction kAdressbuchMenuRight = 62;

} // namespace

void RegisterAdressbuchMenuActions()
{
    RegisterMenuAction(QStringLiteral("AdressClick"), [] {
        if (!CheckFunctionRight(kAdressbuchMenuRight))
            return;
        ShowAdressForm();
    });
    // A slot that is already set keeps its function, so registering twice replaces nothing.
    if (!SupplierUi().MatchAdressPhoneFilter.isSet())
        SupplierUi().MatchAdressPhoneFilter = [](Table& adress) { return MatchAdressPhoneFilter(adress); };
    if (!AppHooks().masterData.OpenAdressTables.isSet())
        AppHooks().masterData.OpenAdressTables = [] {
            if (F_Adress)
                F_Adress->OpenAdressTables();
        };
}
