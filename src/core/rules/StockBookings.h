#pragma once

#include <QString>

#include <functional>

class TDataModule1;
class Table;

// Stock and source-line bookings of invoice, delivery-note and credit-note lines. Each line keeps
// a snapshot of what was last booked (S_OldMenge, S_OldMatID, S_OldRefID, S_OldPosTyp,
// S_OldQuelle), so that a post books only the difference and a delete takes back exactly what
// was booked. The snapshot is written into the record being posted.
//
// A line's post or delete and every booking it causes run in one transaction of the working
// database: the line's before-post (before-delete) rule begins it and books inside it, the
// after-post (after-delete) rule commits. A refused post or delete, a failed booking or a cancel
// rolls everything back, so no booking stays without its line and no line without its booking;
// the record gets back the booking fields (snapshot, S_MatID) it had before, so that the next
// post books again.

// ---- The line's transaction ----
// Begins the line's transaction (when none is pending) and runs work inside it; an error rolls
// it back and is rethrown.
void RunLineBookings(TDataModule1& dm, Table& lines, const std::function<void()>& work);
// Commits the pending transaction of the line (nothing when none is pending).
void CommitLineBookings(TDataModule1& dm, Table& lines);
// Rolls the pending transaction back when the line's edit is cancelled or its post or delete is
// finally refused (not when a post-error rule retries it).
void AttachLineBookingCleanup(TDataModule1& dm, Table* lines);

// ---- Bookings of the current line ----
// TabRechSatz: the article leaves the invoice object's list (a general article is moved into it
// first), the order or delivery-note line's delivered quantity follows, a bought-in service is
// flagged as invoiced.
void BookRechSatzStock(TDataModule1& dm, bool deleting);
// Every line of the current invoice, first to last; lines whose snapshot matches book nothing.
// One transaction.
void BookAllRechSatzStock(TDataModule1& dm);
// TabLSSatz: as the invoice line; only what the object's copy lacks is moved into it. A delete
// gives back only the part of the booked quantity that has not been invoiced (S_MengeGeliefert).
void BookLSSatzStock(TDataModule1& dm, bool deleting);
// TabGsSatz: the article returns to stock.
void BookGsSatzStock(TDataModule1& dm, bool deleting);

// ---- Article and source-line operations ----
// One stock movement of an article (negative = issue). Without cost booking (a document line)
// the issued totals A_EinMengeTotal/A_EinWertTotal follow and the stocked cost sum; with it the
// cost sums and the article's cost turnover. Stock fields change only for articles that keep
// stock. False when nothing was booked (id or quantity 0, article missing).
bool BookArtikelBestand(TDataModule1& dm, int artikelId, bool withCost, double menge);
// Moves a quantity between the same-numbered articles of two lists (both must exist).
void TransferArtikelBestand(TDataModule1& dm, const QString& artNo, int fromObjId, int toObjId, double menge);
// The A_ID of the object's own copy of a general article, created with zero stock when missing;
// 0 when an argument is 0 or the article does not exist.
int CopyArtikelToObjekt(TDataModule1& dm, int artikelId, int objektId);
// S_MengeGeliefert of the order line := S_MengeGeliefert - removed + added.
void UpdateAuftMengeGeliefert(TDataModule1& dm, int auftSatzId, double removed, double added);
// Flags a bought-in service record as invoiced (or not) and books its cost as consumed (or
// stocked again). Flagging one that its stored row shows invoiced already (another workstation
// billed it since it was picked) is refused with an EDatabaseError.
void SetFremdLeistGebucht(TDataModule1& dm, int fremdLeistId, bool booked);
