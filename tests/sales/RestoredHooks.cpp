#include "support/CoreHookRestore.h"

namespace
{
const bool restored = RestoreCoreHooksAfterEachTest();
}
