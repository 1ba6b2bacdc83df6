#include "worktime/WorkTimeMenu.h"

void RegisterWorkTimeMenuActions()
{
    // Each window of this subsystem adds its own registration call here.
}
