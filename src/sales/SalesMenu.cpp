/*
 * Gathers the start-up wiring of the sales windows in one call, which runs their registration
 * functions and then fills the application hook that starts RunDauerrechnungen.
 */
#include "sales/SalesMenu.h"

#include "core/startup/Hooks.h"
#include "sales/archive/ArchivViewMenu.h"
#include "sales/delivery/DeliveryWiring.h"
#include "sales/invoices/Rechnung.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftragWiring.h"
#include "sales/plan/RechplanWiring.h"
#include "sales/quotations/AngebotMenu.h"
#include "sales/quotations/CalcWiring.h"
#include "sales/run/CreateRg.h"
#include "sales/transfer/RechnungOPTransfer.h"

void RegisterSalesMenuActions()
{
    // Each sales window adds its own registration call here.
    RegisterRechnungMenuActions();
    RegisterRgEditHooks();
    RegisterRechnungOPTransferMenuActions();
    RegisterRechplanHooks();
    RegisterArchivViewMenuActions();
    RegisterDeliveryMenuActions();
    RegisterCalcHooks();
    RegisterAngebotMenuActions();
    RegisterAuftragMenuActions();
    // Code that holds the hook table can start the run without including its header; planMode and
    // the result pass through unchanged.
    AppHooks().sales.RunDauerrechnungen = [](bool planMode) { return RunDauerrechnungen(planMode); };
}
