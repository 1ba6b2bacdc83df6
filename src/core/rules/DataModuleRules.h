#pragma once

#include "core/data/Datamod1.h"
#include "core/rules/DataModuleRulesFlagScope.h"

#include <functional>
#include <type_traits>
#include <utility>

// The table rules of the data module, installed by the module's constructor.
//
// Convention:
//  - Every rule group has one install function below. It assigns the group's handlers to the
//    public components of the module (dm.TabKunden->beforePost = ...); data fields exist only
//    once a table has been open, so field events go in dm.WhenFieldsReady(dm.TabMwst,
//    [](Table& t) { t.fieldByName("Mwst_Nr")->onChange = ...; }). It may assign
//    dm.CheckTerminAlarms.
//  - The empty default of each group lives in its own file DataModuleRules<Group>.cpp. The author
//    of the group replaces that file's content with the group's rules (or removes the file and
//    defines the function in a file named after the group's unit). No other file changes.
//  - Handlers keep their event names (TabKundenBeforePost …) as free functions or lambdas in the group's
//    files; module-level state of a group lives in dm.ruleState<GroupState>(), the shared flags
//    and remembered numbers in the public members of TDataModule1.
//  - Two groups may need the same event: attach with ChainHandler, never by plain assignment
//    over another group's handler. Handlers run in install order (the order below).
//  - Taken by the module itself: TabAUmsatz->onNewRecord, the get-text handlers of the month-name
//    fields of TabKUmsatz, TabAUmsatz and TabLUmsatz, and onDataChange of DsKunden and DsArtikel.
//    The calculated fields GewinnEinsatz, GewinnIntervall, KostenEinsatz and KostenIntervall of
//    TabAngKopf exist already; the quotation rules fill them in TabAngKopf->onCalcFields.
void InstallKundenTaetigRules(TDataModule1& dm); // customers and services
void InstallObjektTourRules(TDataModule1& dm); // objects, tours, tour objects
void InstallArtikelPersonalRules(TDataModule1& dm); // articles and staff
void InstallReferenceRules(TDataModule1& dm); // object services, reference tables, appointment alarms
void InstallDocLineRules(TDataModule1& dm); // quotation, order, delivery-note and invoice lines and headers
void InstallOpenItemRules(TDataModule1& dm); // open-item tables
void InstallCreditNoteRules(TDataModule1& dm); // credit-note lines and headers
void InstallIncomingInvoiceRules(TDataModule1& dm); // incoming invoices
void InstallDayListRules(TDataModule1& dm); // day lists and appointments
void InstallCostRules(TDataModule1& dm); // cost types, costs, bought-in services
void InstallEmergencyServiceRules(TDataModule1& dm); // emergency services, tenants, keys
void InstallNumberChangeRules(TDataModule1& dm); // remembered numbers and the number-change cascade
void InstallInvoiceLockRules(TDataModule1& dm); // invoice table use count and write lock
void InstallStockBookingRules(TDataModule1& dm); // stock and source-line bookings of lines
void InstallSupplierRules(TDataModule1& dm); // suppliers, supplier articles, addresses, postcodes
void InstallFurtherRules(TDataModule1& dm); // further rules and turnover statistics

// Runs every install function above in that order.
void InstallRules(TDataModule1& dm);

// Attaches a handler to an event slot after the handlers already there.
template <class... Args>
void ChainHandler(
    std::function<void(Args...)>& slot, std::type_identity_t<std::function<void(Args...)>> handler)
{
    if (!slot) {
        slot = std::move(handler);
        return;
    }
    slot = [first = std::move(slot), second = std::move(handler)](Args... args) {
        first(args...);
        second(args...);
    };
}

// Sets NewRecordFlag while a new-record rule fills in defaults; restores it on every way out.
class NewRecordScope : public RuleFlagScope
{
public:
    explicit NewRecordScope(TDataModule1& dm)
        : RuleFlagScope(dm.NewRecordFlag)
    {
    }
};
