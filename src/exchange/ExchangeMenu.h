#pragma once

// Registers the main-menu handlers and hooks of the import, export and mail windows.
void RegisterExchangeMenuActions();
