/*
 * Holds the one hook registry, built when AppHooks is first called.
 */
#include "core/startup/Hooks.h"

Hooks& AppHooks()
{
    static Hooks hooks;
    return hooks;
}
