#pragma once

// Only for test programs that link the core library.
#include "core/DMFakturaPrint.h"
#include "core/DataModuleHooks.h"
#include "core/DataModuleRulesArtikel.h"
#include "core/DataModuleRulesCosts.h"
#include "core/DataModuleRulesDayLists.h"
#include "core/DataModuleRulesDocLines.h"
#include "core/DataModuleRulesIncomingInvoices.h"
#include "core/DataModuleRulesOpenItems.h"
#include "core/DataModuleRulesReference.h"
#include "core/DataModuleRulesSuppliers.h"
#include "core/DocumentUiHooks.h"
#include "core/Hooks.h"
#include "core/MasterRulesHooks.h"
#include "core/ProgramFolder.h"
#include "support/HookRestore.h"

inline bool RestoreCoreHooksAfterEachTest()
{
    return RestoreAfterEachTest(AppHooks(), DataModuleUi(), MasterRulesUi(), DocumentUi(), LoadPathsHook(),
        PrintChoiceUi(), ArtikelPersonalUi(), CostUi(), DayListUi(), DocLineUi(), IncomingInvoiceUi(),
        OpenItemUi(), ReferenceUi(), SupplierUi());
}
