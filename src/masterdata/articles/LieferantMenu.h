#pragma once

// Registers the main-menu handler of the supplier window ("Lieferanten1Click": menu item
// "Lieferanten" and the tool-bar button).
void RegisterLieferantMenuActions();
