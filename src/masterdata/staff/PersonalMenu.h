#pragma once

// Registers the main-menu handler of the staff window ("btnPersonalClick": menu item
// "Mitarbeiter", the tool-bar button and the address book).
void RegisterPersonalMenuActions();
