#include "shell/PrintFormChoiceHooks.h"

PrintFormChoiceHooks& PrintFormChoice()
{
    static PrintFormChoiceHooks hooks;
    return hooks;
}
