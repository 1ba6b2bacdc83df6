#pragma once

// Registers the main-menu handlers of the master-data windows.
void RegisterMasterDataMenuActions();
