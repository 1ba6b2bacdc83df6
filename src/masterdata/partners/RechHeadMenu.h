#pragma once

// The main menu's "Kopf-/Fusstexte" and the head/foot and document-address dialogs in the
// document hooks.
void RegisterRechHeadMenuActions();
