/*
 * Calls the core hook restoration once, while static objects are initialized.
 */
#include "support/CoreHookRestore.h"

namespace
{
const bool restoredMailHooks = RestoreCoreHooksAfterEachTest();
}
