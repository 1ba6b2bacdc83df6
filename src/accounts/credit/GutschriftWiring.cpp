/*
 * Tests the right at each click rather than at registration, so the working list and the archive
 * each open only with their own right; a refused click ends without a window.
 */
#include "accounts/credit/GutschriftWiring.h"

#include "accounts/credit/GsEdit.h"
#include "accounts/credit/GsView.h"
#include "accounts/credit/Gutschrift.h"
#include "accounts/credit/GutschriftRules.h"
#include "core/startup/Rights.h"
#include "shell/main/MenuRegistry.h"

void WireGutschriften()
{
    RegisterGsEditHooks();
    RegisterMenuAction(QStringLiteral("Gutschriften1Click"), [] {
        if (!CheckFunctionRight(kGutschriftRight))
            return;
        ShowGutschriftForm();
    });
    RegisterMenuAction(QStringLiteral("Gutschriften2Click"), [] {
        if (!CheckFunctionRight(kGsAblageRight))
            return;
        ShowGsViewForm();
    });
}
