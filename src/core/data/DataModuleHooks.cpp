#include "core/DataModuleHooks.h"

DataModuleUiHooks& DataModuleUi()
{
    static DataModuleUiHooks hooks;
    return hooks;
}
