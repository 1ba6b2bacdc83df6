#pragma once

class Table;

// Copies of document lines from one document into another and the delivered quantities of the
// order and delivery-note lines an invoice line takes over.

// Appends a copy of every row of the source (as the caller restricted it: the lines of one
// document) to the target and posts each: every stored, non-null field but the id that the target
// has too, S_Ref := the new document's id, position numbers unchanged. All lines or none (one
// transaction); the source returns to its row, also after an error, which reaches the caller.
// A target without a new-record rule of its own gets its ids from NextFreeID.
bool CopyDocLinesTo(Table& source, Table& target, int newDocId);

// Copies the source's current row into the target's pending row: every stored, non-null field
// but the first (the id) into the target's stored field of the same name; the rest stays as is.
void CopyDocFieldsByName(const Table& source, Table& target);

// Appends one copy of the source's current line to the target and leaves it unposted for the
// caller: every field of the target but the id that the source holds non-null, S_Ref := the new
// document's id, S_PosNr := its normal form + offset (at most 99.99.99.99). The callers pass the
// target's LastMainPosNr, so the copies follow its last main position. False after an error (no
// message; the unposted copy is cancelled).
bool TakeOverDocLine(Table& source, Table& target, int posOffset, int newDocId);
bool CopyDocLine(Table& source, Table& target, int posOffset, int newDocId);

// When a positive increase would deliver more than the order line (sourceKind 2) or delivery-note
// line (any other kind) still has open, cuts it to what is open and answers true.
bool LimitDeliverQuantity(int sourceKind, double& increase, int sourceLineId);

// S_MengeGeliefert of the delivery-note line := S_MengeGeliefert - oldMenge + newMenge; nothing
// for id 0, equal quantities or a missing line.
void UpdateLSMengeGeliefert(int lsSatzId, double oldMenge, double newMenge);
