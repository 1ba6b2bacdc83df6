#include "core/Hooks.h"

Hooks& AppHooks()
{
    static Hooks hooks;
    return hooks;
}
