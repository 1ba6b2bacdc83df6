#pragma once

// Assigns the invoice list's hook to the plan window.
void RegisterRechplanHooks();
