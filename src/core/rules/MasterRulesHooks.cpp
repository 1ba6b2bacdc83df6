#include "core/MasterRulesHooks.h"

MasterRulesHooks& MasterRulesUi()
{
    static MasterRulesHooks hooks;
    return hooks;
}
