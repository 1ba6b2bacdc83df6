#include "masterdata/staff/PersonalMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/staff/Personal.h"
#include "shell/main/MenuRegistry.h"

namespace
{

constexpr TRightFunction kPersonalMenuRight = 6;

} // namespace

void RegisterPersonalMenuActions()
{
    RegisterMenuAction(QStringLiteral("btnPersonalClick"), [] {
        // Every caller (menu, tool bar, address book) is checked before the window opens.
        if (!CheckFunctionRight(kPersonalMenuRight))
            return;
        ShowPersonalForm();
    });
}
