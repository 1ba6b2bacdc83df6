#include "masterdata/objects/NotdienstMenu.h"

#include "core/rules/MasterRulesHooks.h"
#include "core/startup/Rights.h"
#include "masterdata/objects/Notdienst.h"
#include "shell/main/MenuRegistry.h"

namespace
{

// The emergency services belong to the object management.
constexpr TRightFunction kNotdienstMenuRight = 10;

} // namespace

void RegisterNotdienstMenuActions()
{
    RegisterMenuAction(QStringLiteral("sbtnNotdienstClick"), [] {
        // Every caller (menu, tool bar, address book) is checked before the window shows.
        if (!CheckFunctionRight(kNotdienstMenuRight))
            return;
        ShowNotdienstForm();
    });
    MasterRulesUi().SelectNotdienst
        = [](int startNr, int left, int top) { return SelectNotdienst(startNr, left, top); };
}
