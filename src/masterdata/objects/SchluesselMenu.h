#pragma once

// Registers the main-menu handler of the key window ("sbtnSchluesselClick": menu item
// "Schlüsselverwaltung" and the tool-bar button).
void RegisterSchluesselMenuActions();
