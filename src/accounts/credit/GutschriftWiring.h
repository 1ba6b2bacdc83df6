#pragma once

// Registers the main-menu handlers of the credit notes ("Gutschriften1Click", right 25) and of
// the archived credit notes ("Gutschriften2Click", right 42), and the editor's hooks.
void WireGutschriften();
