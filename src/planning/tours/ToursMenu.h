#pragma once

// Hooks and menu handler of the tour window.
void RegisterTourActions();
