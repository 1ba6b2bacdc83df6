#pragma once

class TDataModule1;

// The transfer of an incoming invoice (ERkopf.DB with its lines) into the open payables
// (OERkopf.DB, OERsatz.db), its entry in the journal raliste.db as record kind 3 and the
// supplier's turnover; the invoice then leaves the working tables without its line bookings
// running, so costs, bought-in services, stock and purchase-order quantities stay booked.

// Transfers the invoice with that id. Asks before a gross amount of 0.00; a number already in
// the journal, a failed journal entry or any other error is told and leaves everything as it
// was (one transaction). True when the invoice was transferred.
bool TransferERToOP(TDataModule1& dm, int rId);
