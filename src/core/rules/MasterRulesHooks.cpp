/*
 * Keeps one hook set for all callers, created on first use.
 */
#include "core/rules/MasterRulesHooks.h"

MasterRulesHooks& MasterRulesUi()
{
    static MasterRulesHooks hooks;
    return hooks;
}
