#pragma once

// Backup, restore and reorganisation need the working database to themselves: every open table
// on it is closed and later opened again in the same order.

// Closes every open table of the working database (TuloDB) and remembers them.
void CloseWorkTables();
// Opens the remembered tables again in their order; one that cannot be opened stays closed and is
// logged. The database is looked up afresh, as a restore replaces its file.
void ReopenWorkTables();
