/*
 * Registers a menu click that opens the appointment editor on no particular record, provided the
 * function right is granted.
 */
#include "planning/appointments/TermineMenu.h"

#include "core/startup/Rights.h"
#include "planning/appointments/TermEdit.h"
#include "shell/main/MenuRegistry.h"

void RegisterTerminActions()
{
    RegisterMenuAction(QStringLiteral("sbtnTermineClick"), [] {
        if (!CheckFunctionRight(TF_TermEdit::RightFunction))
            return;
        ShowTermEditForm(0);
    });
}
