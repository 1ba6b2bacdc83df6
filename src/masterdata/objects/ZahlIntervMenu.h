#pragma once

// Registers the settings menu's handler of the report interval patterns
// ("Zahlungsintervalle1Click", menu item "Berichtsintervalle").
void RegisterZahlIntervMenuActions();
