/*
 * Runs RestoreCoreHooksAfterEachTest once during static initialisation, before the tests start.
 */
#include "support/CoreHookRestore.h"

namespace
{
const bool restoredAccounts = RestoreCoreHooksAfterEachTest();
}
