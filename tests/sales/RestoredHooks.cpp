#include "support/CoreHookRestore.h"

namespace
{
const bool restoredSales = RestoreCoreHooksAfterEachTest();
}
