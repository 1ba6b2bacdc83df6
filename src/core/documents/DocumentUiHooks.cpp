/*
 * Holds the single hook set of the process, built at the first call.
 */
#include "core/documents/DocumentUiHooks.h"

DocumentUiHooks& DocumentUi()
{
    static DocumentUiHooks hooks;
    return hooks;
}
