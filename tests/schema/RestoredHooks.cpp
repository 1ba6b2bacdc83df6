/*
 * During static initialisation, registers the reorganisation hooks for restoring after each test.
 */
#include "schema/DbReorgHooks.h"
#include "support/CoreHookRestore.h"

namespace
{
const bool restored = RestoreCoreHooksAfterEachTest() && RestoreAfterEachTest(AppDbReorgHooks());
}
