#include "masterdata/articles/LieferantMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/articles/Lieferant.h"
#include "shell/main/MenuRegistry.h"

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
