#pragma once

// Positions the module table that the letter names (K customers, L suppliers, N emergency
// services, O objects, P staff) on the record the current address links to; the table stays
// where it was when nothing matches. Any other letter does nothing.
void SyncFromCurrentAddress(char letter);
