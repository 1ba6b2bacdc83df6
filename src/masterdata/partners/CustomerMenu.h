#pragma once

// Registers the main-menu handler of the customer window ("btnKundenClick": menu item "Kunden"
// and the tool-bar button).
void RegisterCustomerMenuActions();
