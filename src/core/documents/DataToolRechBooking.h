#pragma once

#include "core/base/DateValue.h"

#include <QString>

#include <functional>

class TDataModule1;
class Table;

// The booking of an invoice (a header row of Rechkopf.DB, current in `header`, with its stored
// lines in Rechsatz.db).

// Books (reverse false) or takes back (reverse true) the turnover of a booked invoice (bit 1 of
// R_Buchung): the delivery-note links (R_RechNr, R_BuchDat), the customer's turnover (net and
// gross), the revenue of every line of position kind 0 on its revenue account and the invoice's
// object, and the article turnover of its article lines; on R_DatumDruck, today when empty. An
// unbooked invoice taken back only loses its delivery-note links. One transaction.
void BookRechnungUmsatz(TDataModule1& dm, Table& header, bool reverse);

// Keeps a booked invoice's turnover on its stored rows while the data module's invoice cursors
// write it (BookedTurnover.h).
void WatchRechnungTurnover(TDataModule1& dm);

// Deletes the current invoice with its lines after taking its turnover and delivery-note links
// back, all in one transaction, decided on its row as stored now: one another workstation deleted
// or moved meanwhile is left alone (nothing taken back), one it holds is refused with the engine's
// error and nothing changes. True when this call deleted it.
bool DeleteRechnung(TDataModule1& dm, Table& header);

// The turnover of a document's header and lines, times sign (1 books, -1 takes back): the
// customer's net and gross, every line of position kind 0 on its revenue account and the header's
// object, the article turnover of its article lines; all on the date.
void BookDocumentTurnover(
    TDataModule1& dm, const Table& header, const QString& linesTable, TDateTime date, double sign);

// Gives an unbooked invoice its final number from the invoice range (year and month of
// R_DatumDruck), R_Buchung := 1, R_Drucke := 0, and books its turnover, all in one transaction:
// when any part fails nothing stays booked (the invoice keeps its provisional number, the counter
// its value), the header shows its stored row again and the error is rethrown. Whether the invoice
// is booked already is read from its stored row under its lock; false for one that is, also when
// another workstation booked it after `header` was read (nothing is done, `header` shows the
// stored row).
bool BookRechnung(TDataModule1& dm, Table& header);

// Books a document header (invoice or credit note) that is not booked yet (bit 1 of R_Buchung) in
// one transaction as BookHeaderOnce does: the header is put into edit state on its row as stored
// now, under its lock, and `book` writes and posts it; a booked one is left as it is. False when
// it was booked already, also by another workstation after `header` was read (`header` then shows
// the stored row).
bool BookUnbookedHeader(Table& header, const std::function<void()>& book);

// The current row of a document header read again as stored now, inside the caller's transaction
// (whose file lock keeps other workstations out until it ends). False when another workstation
// deleted it meanwhile; the engine's error when another session holds it.
bool RereadHeader(Table& header);

// Runs the booking of a document header in one transaction: when any part fails, nothing stays
// booked, the header's pending edit is cancelled and its stored row shown again, and the error
// is rethrown.
void BookHeaderOnce(Table& header, const std::function<void()>& book);
