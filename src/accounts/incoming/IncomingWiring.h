#pragma once

// The main-menu handlers of the incoming invoices ("Wareneingang" and the archived ones), each
// with its right check.
void RegisterIncomingMenuActions();
