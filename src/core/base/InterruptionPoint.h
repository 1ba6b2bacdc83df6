#pragma once

#include <functional>

// Named points of work that an interruption must not spoil (folder swaps, restore, backup). Tests
// end the program at one of them to show that the next start repairs what was left; the program
// itself sets no hook.
using InterruptionHook = std::function<void(const char* point)>;
void SetInterruptionHook(InterruptionHook hook);
void PassInterruptionPoint(const char* point);
