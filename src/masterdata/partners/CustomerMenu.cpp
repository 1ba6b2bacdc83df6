#include "masterdata/partners/CustomerMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/partners/Kunden.h"
#include "shell/main/MenuRegistry.h"

namespace
{

constexpr TRightFunction kCustomerMenuRight = 2;

} // namespace

void RegisterCustomerMenuActions()
{
    RegisterMenuAction(QStringLiteral("btnKundenClick"), [] {
        // Every caller (menu, tool bar, address book) is checked before the window opens.
        if (!CheckFunctionRight(kCustomerMenuRight))
            return;
        ShowKundenForm();
    });
}
