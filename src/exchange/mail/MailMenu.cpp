/*
 * Ties the menu action "MailingClick" to ShowMailing.
 */
#include "exchange/mail/MailMenu.h"

#include "exchange/mail/Mailing.h"
#include "shell/main/MenuRegistry.h"

void RegisterMailActions()
{
    RegisterMenuAction(QStringLiteral("MailingClick"), ShowMailing);
}
