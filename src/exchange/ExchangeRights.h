#pragma once

#include "core/startup/UserRecord.h"

// The user function of the menu "Import/Export"; its export right also guards the general export,
// which reads any table.
inline constexpr TRightFunction kImportExportRight = 54;
