#pragma once

#include "core/base/DateValue.h"

#include <QString>
#include <QStringList>

#include <functional>

class TDataModule1;
class Table;

// The turnover of a booked document (invoice or credit note) follows its stored rows at every
// moment. Every post or delete of a booked document's header or line, through whichever cursor of
// the program, takes back, inside the write's own transaction, what the row as stored gave and books what it
// gives now; a refused write or a killed program therefore leaves both as they were, and two
// workstations editing one document each move the turnover by their own change only.
// Booking a document and taking a document back before deleting it stay operations of their own:
// a write that sets or clears the booked bit moves nothing here.

struct BookedTurnoverKind {
    QString linesTable; // the stored lines, linked by S_Ref to the header's R_ID
    double sign = 1; // +1 an invoice, -1 a credit note
    const char* dateField = "R_DatumDruck"; // the booking date; today when empty
    // Header fields besides date and object whose change moves the header's part.
    QStringList headerFields;
    // The header's part (the customer's turnover, for a credit note also its open-item payment),
    // booked (takeBack false) or taken back for the header's values on the date.
    std::function<void(TDataModule1&, const Table& header, TDateTime date, bool takeBack)> headerPart;
};

// Watches every write of a document kind's headers and lines in the working database, by any
// cursor (TableWriteWatch), for as long as the module lives; a kind already watched stays as it is.
void WatchBookedTurnover(TDataModule1& dm, const QString& headersTable, BookedTurnoverKind kind);

// The booking date of a document header: the date field, today when empty.
TDateTime BookedTurnoverDate(const Table& header, const char* dateField);

// The line part of a document's turnover for one line of position kind 0: its revenue on its
// revenue account and the object, and for an article line the article turnover; factor +1 books,
// -1 takes back (times the kind's sign).
void BookLineTurnover(TDataModule1& dm, int objektId, const Table& line, TDateTime date, double factor);

// The customer's part of a document's turnover: its net and gross amounts times factor on
// R_KundenNr (nothing for customer 0), on the date.
void BookCustomerTurnover(const Table& header, TDateTime date, double factor);

// The line part of a document's turnover for every stored line of the header (BookLineTurnover), on
// the header's object and the date.
void BookDocumentLinesTurnover(
    TDataModule1& dm, const Table& header, const QString& linesTable, TDateTime date, double factor);

// The object id of an object number as stored now (0 for none).
int StoredObjektId(int objektNr);

// Clears the booked bit of the current header as stored now, under its lock, so that a delete
// that follows in the same transaction moves no turnover of its lines; the caller has taken the
// turnover back before, or leaves it booked where the document goes on (to the open items).
void UnbookBeforeDelete(Table& header);
