/*
 * Holds the single set of print-form hooks, created on first use.
 */
#include "shell/main/PrintFormChoiceHooks.h"

PrintFormChoiceHooks& PrintFormChoice()
{
    static PrintFormChoiceHooks hooks;
    return hooks;
}
