#pragma once

// The main-menu handler of the quotation list and the data module's hook into the editor.
void RegisterAngebotMenuActions();
