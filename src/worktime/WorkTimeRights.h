#pragma once

#include "core/startup/UserRecord.h"

// The user functions of the working time.
inline constexpr TRightFunction kZeiterfRight = 29; // working time
inline constexpr TRightFunction kZeitOverviewRight = 30; // working-time overviews
inline constexpr TRightFunction kChipdriveRight = 32; // chip-card import
inline constexpr TRightFunction kZeitartRight = 37; // time kinds
