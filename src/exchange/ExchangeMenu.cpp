#include "exchange/ExchangeMenu.h"

#include "exchange/commands/ExchangeCommands.h"
#include "exchange/mail/MailMenu.h"

void RegisterExchangeMenuActions()
{
    // Each window of this subsystem adds its own registration call here.
    RegisterExchangeCommands();
    RegisterMailActions();
}
