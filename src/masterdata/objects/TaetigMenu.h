#pragma once

// Registers the main-menu handler of the services window ("LeistungenClick": menu item
// "Leistungen" and the tool-bar button).
void RegisterTaetigMenuActions();
