#pragma once

// Registers the main-menu handlers of the accounts windows.
void RegisterAccountsMenuActions();
