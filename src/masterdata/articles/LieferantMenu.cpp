#include "masterdata/LieferantMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/Lieferant.h"
#include "shell/MenuRegistry.h"

namespace
{

constexpr TRightFunction kLieferantMenuRight = 9;

} // namespace

void RegisterLieferantMenuActions()
{
    RegisterMenuAction(QStringLiteral("Lieferanten1Click"), [] {
        // Every caller (menu, tool bar, address book) is checked before the window opens.
        if (!CheckFunctionRight(kLieferantMenuRight))
            return;
        ShowLieferantForm();
    });
}
