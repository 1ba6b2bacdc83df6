/*
 * Registers the restoring of core hooks by initialising a constant.
 */
#include "support/CoreHookRestore.h"

namespace
{
const bool restoredTourHooks = RestoreCoreHooksAfterEachTest();
}
