/*
 * Collects the hook objects of the core library's data, document, rules and start-up parts and
 * hands them to RestoreAfterEachTest in one call, so a test program need not name them itself.
 */
#pragma once

// Only for test programs that link the core library.
#include "core/data/DataModuleHooks.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DocumentUiHooks.h"
#include "core/rules/DataModuleRulesArtikel.h"
#include "core/rules/DataModuleRulesCosts.h"
#include "core/rules/DataModuleRulesDayLists.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "core/rules/DataModuleRulesIncomingInvoices.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "core/rules/DataModuleRulesReference.h"
#include "core/rules/DataModuleRulesSuppliers.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/startup/Hooks.h"
#include "core/startup/ProgramFolder.h"
#include "support/HookRestore.h"

// The bool result lets a test program make the call from the initialiser of a namespace-scope
// variable, before main runs.
inline bool RestoreCoreHooksAfterEachTest()
{
    // A hook object that is not in this list is not handed over here, so a new one needs its
    // accessor added.
    return RestoreAfterEachTest(AppHooks(), DataModuleUi(), MasterRulesUi(), DocumentUi(), LoadPathsHook(),
        PrintChoiceUi(), ArtikelPersonalUi(), CostUi(), DayListUi(), DocLineUi(), IncomingInvoiceUi(),
        OpenItemUi(), ReferenceUi(), SupplierUi());
}
