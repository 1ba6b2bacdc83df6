#include "exchange/ExchangeMenu.h"

void RegisterExchangeMenuActions()
{
    // Each window of this subsystem adds its own registration call here.
}
