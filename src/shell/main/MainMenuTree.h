#pragma once

class TF_TuloMain;

// Builds the main window's whole menu tree and its 18 speed buttons. Every item checks its right
// before its action runs; items whose action no subsystem has registered stay disabled.
void BuildMainMenu(TF_TuloMain& w);

// The shell's own menu actions (help, manuals); called once when the program is wired.
void RegisterShellMenuActions();
