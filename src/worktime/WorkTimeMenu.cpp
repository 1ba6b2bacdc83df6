/*
 * Ties main-menu click names to the working-time windows; where a user right is needed, it is
 * checked at each click, not at registration.
 */
#include "worktime/WorkTimeMenu.h"

#include "core/startup/Rights.h"
#include "shell/main/MenuRegistry.h"
#include "worktime/WorkTimeRights.h"
#include "worktime/archive/ZeiterfView.h"
#include "worktime/entry/Zeiterf.h"
#include "worktime/kinds/ZeitartEdit.h"

void RegisterWorkTimeMenuActions()
{
    RegisterMenuAction(QStringLiteral("Zeiterfassung1Click"), [] { ShowZeiterf(); });
    RegisterMenuAction(QStringLiteral("Zeitarten1Click"), [] {
        // Without the right the click ends here and no window opens.
        if (CheckFunctionRight(kZeitartRight))
            ShowZeitartEdit();
    });
    RegisterMenuAction(QStringLiteral("Zeiterfassung2Click"), [] {
        if (CheckFunctionRight(kZeiterfRight))
            ShowZeiterfView();
    });
}
