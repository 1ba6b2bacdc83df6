/*
 * Ties two menu click names to the cost-sum windows. The right is checked at each click, not at
 * registration, and without it no window is opened.
 */
#include "accounts/costs/CostsMenu.h"

#include "accounts/costs/KostSumK.h"
#include "accounts/costs/KostsumO.h"
#include "core/startup/Rights.h"
#include "shell/main/MenuRegistry.h"

namespace
{

constexpr TRightFunction kKostenauswertungRight = 38;

} // namespace

void RegisterCostsMenuActions()
{
    RegisterMenuAction(QStringLiteral("KostensummeObjekt1Click"), [] {
        if (CheckFunctionRight(kKostenauswertungRight))
            ShowKostsumOForm();
    });
    RegisterMenuAction(QStringLiteral("KostenartenOverviewClick"), [] {
        if (CheckFunctionRight(kKostenauswertungRight))
            ShowKostsumKForm();
    });
}
