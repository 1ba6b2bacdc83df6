#pragma once

// The menu's "Kostensumme Objekt" and "Kostenarten-Übersicht" (right 38, "Kostenauswertung").
void RegisterCostsMenuActions();
