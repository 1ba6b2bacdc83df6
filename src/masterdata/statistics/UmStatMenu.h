#pragma once

// Registers the statistics menu items "Kundenumsatz", "Objekt-Umsatz", "Lieferanten-Umsatz" and
// "Rechnungsliste", and the turnover statistics list they print.
void RegisterUmStatMenuActions();
