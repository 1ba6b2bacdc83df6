/*
 * Registers the "LeistungenClick" handler, which checks function right 8 at each click and opens
 * the services window only when it is granted.
 */
#include "masterdata/objects/TaetigMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/objects/Taetig.h"
#include "shell/main/MenuRegistry.h"

namespace
{

constexpr TRightFunction kTaetigMenuRight = 8;

} // namespace

void RegisterTaetigMenuActions()
{
    RegisterMenuAction(QStringLiteral("LeistungenClick"), [] {
        if (!CheckFunctionRight(kTaetigMenuRight))
            return;
        ShowTaetigForm();
    });
}
