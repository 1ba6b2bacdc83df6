#pragma once

// Assigns the accounts hooks of the recurring-invoice template windows.
void WireTemplateHooks();
