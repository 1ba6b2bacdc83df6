#include "printforms/PrintFormShellHooks.h"
#include "printforms/ReportEntries.h"
#include "support/CoreHookRestore.h"
#include "support/HookRestore.h"

namespace
{
const bool restoredSales
    = RestoreCoreHooksAfterEachTest() && RestoreAfterEachTest(PrintFormShell(), ReportEntries());
}
