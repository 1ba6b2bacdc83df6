#pragma once

#include "core/base/Hook.h"

// Rules of the incoming invoices (TabERKopf) and their lines (TabERSatz)
// (InstallIncomingInvoiceRules in DataModuleRules.h). A line's post or delete and its bookings
// (BookERLine) run in one transaction; a header leaves with all its lines in one transaction.

// Calls into the incoming-invoice list; src/app assigns it. Unset: the list is not open.
struct IncomingInvoiceUiHooks {
    // TF_RechEin.ShowRecordCount: the record count of TabERKopf in its label.
    VERIMO_HOOK(void(), ShowRechEinRecordCount);
};
IncomingInvoiceUiHooks& IncomingInvoiceUi();
