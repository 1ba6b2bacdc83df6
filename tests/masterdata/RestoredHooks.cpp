#include "support/CoreHookRestore.h"

namespace
{
const bool restoredMasterData = RestoreCoreHooksAfterEachTest();
}
