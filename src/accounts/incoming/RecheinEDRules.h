#pragma once

#include <QDate>
#include <QString>

class Table;

// The rules of the incoming-invoice editor that need no window: the new header, the supplier,
// and the checks of a line's object, cost type and article. Line bookings themselves are the data
// module's (BookERLine on every post and delete of a line).

// The default variant of form type 57000.
int ERDefaultPrintForm();

// Writes the fields of a new header (in insert state): the next free number of kind 5 for this
// year and month, today's dates, the default variant, no supplier, nothing booked.
void InitERHeader(Table& header, const QDate& today);

// The supplier's number, search key, account and payment terms into the header (caller posts).
void ApplyLieferantToER(Table& header, int lieferantNr);

// The id of the article with that number among the object's articles (object id 0: the general
// list); 0 when it is not there.
int ERArticleOfObject(int objektId, const QString& artNo);

// Each of these checks the current line, tells the refusal with the program's message and then
// answers false; true when the change was written and posted.
// Another object (O_Nr; 0 clears it) for the line.
bool SetERLineObject(Table& lines, int objektNr);
// Another cost type (A_Nr) for the line.
bool SetERLineKostart(Table& lines, int kostart);
// Another article (A_ArtNo) for the line; it must belong to the line's object.
bool SetERLineArticle(Table& lines, const QString& artNo);
// "Objektzuordnung aufheben" and "Kostenart aufheben" after their question.
bool ClearERLineObject(Table& lines);
bool ClearERLineKostart(Table& lines);

// "Bestellung (F6)": the open quantities of the purchase order (bestkopf.db R_ID) as new lines
// of the invoice, per order line or per object row of it; each line is booked when posted, which
// moves its quantity into the order's delivered quantities. An article the line's object lacks
// ends the take-over at that line. The number of lines appended; -1 when the order is missing.
int TakeOverBestellung(Table& header, Table& lines, int bestKopfId);
