/*
 * Runs the install function of every rule group on one data module. The order of the calls
 * matters, because handlers chained onto the same event run in install order.
 */
#include "core/rules/DataModuleRules.h"

void InstallRules(TDataModule1& dm)
{
    InstallKundenTaetigRules(dm);
    InstallObjektTourRules(dm);
    InstallArtikelPersonalRules(dm);
    InstallReferenceRules(dm);
    InstallDocLineRules(dm);
    InstallOpenItemRules(dm);
    InstallCreditNoteRules(dm);
    InstallIncomingInvoiceRules(dm);
    InstallDayListRules(dm);
    InstallCostRules(dm);
    InstallEmergencyServiceRules(dm);
    InstallNumberChangeRules(dm);
    InstallInvoiceLockRules(dm);
    InstallStockBookingRules(dm);
    InstallSupplierRules(dm);
    InstallFurtherRules(dm);
}
