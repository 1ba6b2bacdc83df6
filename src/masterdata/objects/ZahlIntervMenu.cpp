/*
 * Registers the "Zahlungsintervalle1Click" handler, which asks for function right 33 at each click
 * before it opens the modal interval window.
 */
#include "masterdata/objects/ZahlIntervMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/objects/ZahlInterv.h"
#include "shell/main/MenuRegistry.h"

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
