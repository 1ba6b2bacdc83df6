/*
 * Runs the template editor inside RunDbAction and hands its id out through a captured variable,
 * which starts at 0.
 */
#include "accounts/templates/TemplatesWiring.h"

#include "accounts/templates/RgvEdit.h"
#include "core/startup/Hooks.h"
#include "platform/ui/source/DbAction.h"

void WireTemplateHooks()
{
    AppHooks().accounts.EditRgv = [](int rId) {
        int id = 0;
        RunDbAction([&id, rId] { id = EditRgv(rId); });
        return id;
    };
}
