#pragma once

// The control-report windows: menu handlers "btnBerichtClick" (right 19) and
// "BerichtsAblageClick" (right 46), and the immediate completion of open activities
// (AppHooks().planning.ShowOpenlistForm).
void RegisterReportsMenuActions();
