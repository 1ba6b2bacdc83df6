/*
 * Calls RestoreCoreHooksAfterEachTest from a static initialiser, so no test has to.
 */
#include "support/CoreHookRestore.h"

namespace
{
const bool restoredWorkTime = RestoreCoreHooksAfterEachTest();
}
