#include "masterdata/objects/ObjektMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/objects/Objekt.h"
#include "shell/main/MenuRegistry.h"
#include "shell/texts/SyncFromAddress.h"

namespace
{

constexpr TRightFunction kObjektMenuRight = 10;

} // namespace

void RegisterObjektMenuActions()
{
    RegisterMenuAction(QStringLiteral("btnObjekteClick"), [] {
        // Every caller (menu, tool bar, address book) is checked before the window opens.
        if (!CheckFunctionRight(kObjektMenuRight))
            return;
        // The object of the address book's current address becomes the current object (after the
        // window's creation, which sets the object list's filter).
        CreateObjektForm();
        SyncFromCurrentAddress('O');
        ShowObjektForm();
    });
}
