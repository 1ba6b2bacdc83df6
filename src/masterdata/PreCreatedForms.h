#pragma once

// Creates the master-data windows the start-up keeps for the whole run, in start-up order. They are
// built hidden and live until the program ends; their tables open when a window is first shown.
void CreatePreCreatedMasterDataForms();
