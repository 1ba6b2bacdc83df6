#pragma once

// Creates the master-data windows the start-up keeps for the whole run, in start-up order.
void CreatePreCreatedMasterDataForms();
