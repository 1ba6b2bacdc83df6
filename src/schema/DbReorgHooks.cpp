#include "schema/DbReorgHooks.h"

DbReorgHooks& AppDbReorgHooks()
{
    static DbReorgHooks hooks;
    return hooks;
}
