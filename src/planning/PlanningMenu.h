#pragma once

// Registers the main-menu handlers and hooks of the planning windows.
void RegisterPlanningMenuActions();
