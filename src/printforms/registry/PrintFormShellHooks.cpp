/*
 * Keeps one set of hooks for the whole process, created on first use.
 */
#include "printforms/registry/PrintFormShellHooks.h"

PrintFormShellHooks& PrintFormShell()
{
    static PrintFormShellHooks hooks;
    return hooks;
}

bool CopyMarkSwitchOn()
{
    return PrintFormShell().GetRgKopieVermerk.isSet() && PrintFormShell().GetRgKopieVermerk();
}
