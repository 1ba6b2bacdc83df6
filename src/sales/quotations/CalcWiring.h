#pragma once

// Assigns the quotation editor's hook to the calculation sheet and lets the line rules reach it.
void RegisterCalcHooks();
