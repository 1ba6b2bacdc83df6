#pragma once

// Assigns the planning hooks of the generation, the fixed dates, the preview and the plan check.
void RegisterGenerationHooks();
