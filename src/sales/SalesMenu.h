#pragma once

// Registers the main-menu handlers of the sales-document windows.
void RegisterSalesMenuActions();
