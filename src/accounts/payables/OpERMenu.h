#pragma once

// Registers the main-menu handler of the open payables and fills the data module's hooks of
// the window.
void RegisterOpERMenuActions();
