#include "shell/FirmenHooks.h"

FirmenHooks& FirmenUi()
{
    static FirmenHooks hooks;
    return hooks;
}
