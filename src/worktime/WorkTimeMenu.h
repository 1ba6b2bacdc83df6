#pragma once

// Registers the main-menu handlers and hooks of the working-time windows.
void RegisterWorkTimeMenuActions();
