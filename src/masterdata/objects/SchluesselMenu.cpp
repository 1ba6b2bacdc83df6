#include "masterdata/objects/SchluesselMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/objects/Schluessel.h"
#include "shell/main/MenuRegistry.h"

void RegisterSchluesselMenuActions()
{
    RegisterMenuAction(QStringLiteral("sbtnSchluesselClick"), [] {
        // The keys belong to the objects: their register is open to those who may see objects.
        if (!CheckFunctionRight(TF_Schluessel::RightFunction))
            return;
        ShowSchluesselForm();
    });
}
