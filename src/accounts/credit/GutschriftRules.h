#pragma once

#include "core/startup/UserRecord.h"

#include <QString>

#include <functional>

class TDataModule1;
class Table;

// The rules of the credit notes (GSkopf.DB with its lines GSSatz.DB), without widgets.

// The credit notes are function 25 of the rights, their archive function 42.
constexpr TRightFunction kGutschriftRight = 25;
constexpr TRightFunction kGsAblageRight = 42;

// The form types of the credit note and of the document list.
constexpr int kGutschriftFormType = 14000;
constexpr int kGutschriftListFormType = 81000;

// The gross amount of the invoice with that number: its open item, the working invoice or the
// archived invoice, in that order. False when no invoice of that number exists.
bool CreditedInvoiceGross(const QString& rechNr, double& gross);

// The gross amount already credited on the invoice: booked credit notes of the working data
// (except the one with the id exceptId) and every archived credit note.
double CreditedGrossOfInvoice(const QString& rechNr, int exceptId);

// Refuses (EDatabaseError) a credit note on an invoice ("zu Rg-Nr.") whose gross amount,
// together with what was credited on that invoice before, exceeds the invoice's gross amount.
// A credit note without an invoice, or on a number no invoice carries, is not limited.
void CheckCreditWithinInvoice(const Table& header);

// The turnover of the current credit note of `header` (booked, bit 1 of R_Buchung), with the
// negative sign, or taken back (takeBack): the customer's turnover and open amount, the cost
// summary of its object for every line of position kind 0, and the article turnover of its
// article lines, on R_PlanDatum (today when empty). Where the credited invoice is an open item,
// the credit note settles that much of it as a payment with GutschriftPaymentComment; taking back
// removes the payment again. K_Rechoffen of the customer is then stored as KundenRechOffen says.
// One transaction; errors reach the caller and leave nothing booked.
void BookGutschriftUmsatz(TDataModule1& dm, Table& header, bool takeBack);

// Books an unbooked credit note: checks the invoice limit, R_Buchung := 1, R_Drucke := 0 and its
// turnover in one transaction. On an error nothing stays booked, the header shows its stored row
// again and the error is rethrown. Decided on its row as stored now, under its lock: false for a
// credit note that was booked already, also by another workstation after `header` was read.
bool BookGutschrift(TDataModule1& dm, Table& header);

// Deletes the current credit note with its lines (the data module's rules book the article stock
// back) after taking its turnover back, all in one transaction, decided on its row as stored now
// (one another workstation deleted or holds meanwhile is refused with the engine's error); on an
// error nothing is deleted and the error reaches the caller.
void DeleteGutschrift(TDataModule1& dm, Table& header);

// Moves the current credit note into the outgoing-invoice list and, through `move` (the archive
// move with the four table names), into the archive. Refuses unprinted notes and numbers already
// archived with their error boxes; a failed entry into the list stops before anything is marked.
// The customer's K_Rechoffen is stored again afterwards. True when the move was started.
bool MoveGutschriftToAblage(TDataModule1& dm, Table& header,
    const std::function<void(const QString&, const QString&, const QString&, const QString&)>& move);

// The credit-note tables of the data module are opened through a use count in the tag of
// TabGsKopf: the first user opens lines and header, the last release closes them. An opening
// that fails leaves both as they were and counts nothing.
void OpenGsTables(TDataModule1& dm);
void CloseGsTables(TDataModule1& dm);

// The fields of a new credit-note header (its R_ID is set): the next free credit-note number of
// today's month, today's dates, nothing booked; printForm is the variant of type 14000.
void InitGutschriftHeader(Table& header, int printForm);

// A number typed into the header (service mode) passes the checks of the renumbering dialog:
// not empty, and used by no other credit note of the working data, the archive or the
// outgoing-invoice list. Throws EDatabaseError otherwise; an unchanged number passes.
void CheckTypedGutschriftNr(const Table& header);

// The header take-over from a source document header: customer, object, address, payment terms,
// staff, description, texts and extra addresses where the source has them filled; R_PlanDatum
// becomes the source's date (R_DatumDruck, else its R_PlanDatum); R_ANr := the source number.
// The header must be in edit state.
void TakeOverGutschriftHeader(Table& header, const Table& source);

// The S_Quelle of a line taken over from a document of that kind.
int GutschriftLineQuelle(int docKind);
