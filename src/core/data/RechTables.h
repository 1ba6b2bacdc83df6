#pragma once

class TDataModule1;

// The invoice header and line tables (TabRechKopf, TabRechSatz) are opened through a use count
// kept in the tag of TabRechKopf: nested users share one opening, the last release closes them.
// The recurring-invoice run asks for the engine's write lock on both, so that other programs can
// read invoices but not change them while it creates invoices.

// The first user opens both tables (so does any user finding them closed); a user asking for the
// lock gets it on both, also when the tables were open already (a run that asks for the lock
// never goes on without it). When another program holds the tables, the engine's error reaches
// the caller, the count stays, and no lock taken by this call is kept.
void OpenRechTables(TDataModule1& dm, bool lock);
// The last user closes both tables (which ends their lock); a count of 0 or less closes them too.
void CloseRechTables(TDataModule1& dm);
// Ends the write lock: header first, then the lines.
void UnlockRechTables(TDataModule1& dm);
// Whether this program holds the write lock of both tables.
bool RechTablesLocked(TDataModule1& dm);
