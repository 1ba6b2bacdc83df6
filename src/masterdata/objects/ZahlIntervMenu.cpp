#include "masterdata/ZahlIntervMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/ZahlInterv.h"
#include "shell/MenuRegistry.h"

namespace
{

constexpr TRightFunction kZahlIntervMenuRight = 33;

} // namespace

void RegisterZahlIntervMenuActions()
{
    RegisterMenuAction(QStringLiteral("Zahlungsintervalle1Click"), [] {
        if (!CheckFunctionRight(kZahlIntervMenuRight))
            return;
        ShowZahlIntervForm();
    });
}
