#include "masterdata/MasterDataMenu.h"

void RegisterMasterDataMenuActions() { }
