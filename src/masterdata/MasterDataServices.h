#pragma once

// Points the hooks through which the core's rules and document tools open master-data pickers
// at the real pickers.
void WireMasterDataServices();
