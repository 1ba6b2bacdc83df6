#pragma once

// Registers the mailing the address book starts ("MailingClick").
void RegisterMailActions();
