/*
 * Connects two main-menu handler names to the incoming-invoice windows. The right is checked at
 * each click, not at registration, so registering does not depend on the user's rights.
 */
#include "accounts/incoming/IncomingWiring.h"

#include "accounts/incoming/RechEin.h"
#include "accounts/incoming/RecheinView.h"
#include "core/startup/Rights.h"
#include "shell/main/MenuRegistry.h"

void RegisterIncomingMenuActions()
{
    RegisterMenuAction(QStringLiteral("WareneingangClick"), [] {
        if (!CheckFunctionRight(kRechEinRight))
            return;
        ShowRechEinForm();
    });
    RegisterMenuAction(QStringLiteral("Eingangsrechnungen1Click"), [] {
        if (!CheckFunctionRight(kRechEinViewRight))
            return;
        ShowRechEinViewForm();
    });
}
