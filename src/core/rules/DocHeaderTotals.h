#pragma once

class Table;
class TDataModule1;

// A document's lines and its header's totals are written together, under the header's record
// lock. A line's post or delete first takes the header row: when another workstation holds it,
// the line's change is refused whole, before anything is written. After the line is written, the
// totals of the stored lines are written with the header in the line's transaction. So the stored
// totals of a header always agree with its stored lines.
//
// Not while a header deletes its lines, nor for lines written under the line-calculation lock
// (their writer builds the totals at its end).

// Before the line's post or delete, inside its transaction: the header row taken (edit state,
// its record lock, the row as stored now) unless this program edits it already; then a new line's
// position number settled on the stored lines (PosNr.h), refused when none is free at its place.
void TakeHeaderForLine(TDataModule1& dm, Table& lines, Table& header);
// After the line's post or delete: the totals of the stored lines written with the header in the
// line's transaction, which is then committed. An error rolls the transaction back. A new line
// numbered behind lines another workstation stored meanwhile shows them too (the lines are read
// again).
void FinishLineWithTotals(TDataModule1& dm, Table& lines, Table& header);
// A line's change refused or cancelled: a header taken for it is given back unchanged.
void GiveBackHeaderForLine(TDataModule1& dm, Table& lines, Table& header);

// Whole rule for lines without bookings of their own: the transaction begun and the header taken
// before the post or delete, the totals written and committed after it, everything given back on
// a refusal or cancel.
void AttachLineTotals(TDataModule1& dm, Table* lines, Table* header);
// For lines whose booking rules run the transaction: the header given back on a refusal or cancel.
void AttachHeaderGiveBack(TDataModule1& dm, Table* lines, Table* header);

// The header of an editor that closes: a pending line is posted (with its totals), then a header in
// edit state is posted with the totals of its stored lines, read in the transaction of that post
// under the header's lock, not taken from the window's row.
void PostHeaderWithStoredTotals(Table& lines, Table& header);
