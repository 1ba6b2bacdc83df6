#pragma once

// Registers the main-menu handler of the emergency-service window ("sbtnNotdienstClick": menu
// item and tool-bar button "Notdienste") and lends the emergency-service picker to the rules.
void RegisterNotdienstMenuActions();
