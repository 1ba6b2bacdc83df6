/*
 * Connects the main menu's quotation button to the list behind a right check, and registers the
 * hooks that lead into the quotation editor.
 */
#include "sales/quotations/AngebotMenu.h"

#include "core/startup/Rights.h"
#include "sales/quotations/AngEdit.h"
#include "sales/quotations/Angebot.h"
#include "shell/main/MenuRegistry.h"

namespace
{

constexpr TRightFunction kAngebotMenuFunction = 21;

} // namespace

void RegisterAngebotMenuActions()
{
    RegisterMenuAction(QStringLiteral("sbtnAngeboteClick"), [] {
        if (!CheckFunctionRight(kAngebotMenuFunction))
            return;
        ShowAngebotForm();
    });
    RegisterAngEditHooks();
}
