/*
 * Registers, during static initialisation, the restoring of core and print-form hooks after each
 * test.
 */
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormShellHooks.h"
#include "support/CoreHookRestore.h"
#include "support/HookRestore.h"

namespace
{
const bool restoredSales
    = RestoreCoreHooksAfterEachTest() && RestoreAfterEachTest(PrintFormShell(), ReportEntries());
}
