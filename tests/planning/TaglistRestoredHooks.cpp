/*
 * Initialising one constant calls both restore functions, the second only after true.
 */
#include "printforms/frame/ReportEntries.h"
#include "support/CoreHookRestore.h"
#include "support/HookRestore.h"

namespace
{
const bool taglistHooksRestored = RestoreCoreHooksAfterEachTest() && RestoreAfterEachTest(ReportEntries());
}
