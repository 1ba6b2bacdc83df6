/*
 * Holds the one set of window hooks, created on first use.
 */
#include "core/data/DataModuleHooks.h"

DataModuleUiHooks& DataModuleUi()
{
    static DataModuleUiHooks hooks;
    return hooks;
}
