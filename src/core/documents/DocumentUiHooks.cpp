#include "core/DocumentUiHooks.h"

DocumentUiHooks& DocumentUi()
{
    static DocumentUiHooks hooks;
    return hooks;
}
