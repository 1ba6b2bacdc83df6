#include "masterdata/TaetigMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/Taetig.h"
#include "shell/MenuRegistry.h"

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
