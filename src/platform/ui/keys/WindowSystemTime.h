#pragma once

#include <optional>

// The window system's clock now, the one it stamps keys and clicks with, asked of it directly;
// none on a platform that stamps input with no clock of its own (offscreen).
std::optional<unsigned long> WindowSystemTime();
