/*
 * One shared hook set, created on the first FirmenUi call.
 */
#include "shell/clients/FirmenHooks.h"

FirmenHooks& FirmenUi()
{
    static FirmenHooks hooks;
    return hooks;
}
