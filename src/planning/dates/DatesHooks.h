#pragma once

// Assigns the planning hooks of the fixed-date editor and the execution-date preview.
void RegisterDatesHooks();
