#include "masterdata/articles/FremdleistMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/articles/Fremdleist.h"
#include "shell/main/MenuRegistry.h"

namespace
{

// The bought-in services are lines of incoming invoices.
constexpr TRightFunction kFremdleistMenuRight = 27;

} // namespace

void RegisterFremdleistMenuActions()
{
    RegisterMenuAction(QStringLiteral("Fremdleistungen1Click"), [] {
        if (!CheckFunctionRight(kFremdleistMenuRight))
            return;
        ShowFremdleistForm();
    });
}
