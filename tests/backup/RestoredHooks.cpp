/*
 * Registers core, then backup hooks for restoring after each test.
 */
#include "backup/BackupHooks.h"
#include "support/CoreHookRestore.h"

namespace
{
const bool restored = RestoreCoreHooksAfterEachTest() && RestoreAfterEachTest(AppBackupHooks());
}
