#pragma once

#include <QString>

#include <functional>

class TDataModule1;
class Table;

// Filling document lines from master data and from other documents, shared by the editors of
// the document kinds. Each works on the line table's current line (appending one to a document
// without lines) and posts it.

// Lines without the billing fields (quotations, orders) get only what they have.

// Puts the lines into edit state on the current line, or appends one when there is none.
void DocLineEditState(Table& lines);

// The source of an article line: made from the article (S_Origin 3), its type, id and number.
void SetArticleLineSource(Table& lines, const Table& article, int artikelId);
// The article's short text, its text (the description, else the short text) and its unit.
void SetArticleLineTexts(TDataModule1& dm, Table& lines, const Table& article);
// The source and texts of a service line: made from the service (S_Origin 8), its type, id and
// number, short text, base unit and tour text.
void SetServiceLineSource(Table& lines, const Table& service, int taetigId);

// An article line from Artikel.DB (A_ID); false, with nothing changed, when the article is absent.
bool FillDocLineFromArticle(TDataModule1& dm, Table& lines, int artikelId);
// A service line from Taetig.DB (T_ID) with the VAT code given; false when the service is absent.
bool FillDocLineFromService(TDataModule1& dm, Table& lines, int taetigId, int mwstKz);

// A bought-in service line from Fremdlst.DB (S_ID): its fields, then source and type; the revenue
// account where the lines have one. With lockCalc the line's change rules wait until it is
// posted. False when the entry is absent.
bool FillDocLineFromBoughtIn(TDataModule1& dm, Table& lines, int fremdLeistId, bool lockCalc);

// Appends the lines of the source document (id sourceId, number nr, kind docKind, +16 archive) in
// position order after the last main position: alternatives and on-demand lines are skipped;
// orders and delivery notes give their undelivered rest; a normal line with nothing left is
// skipped. Each copy gets S_QuellNr := nr, S_RefID := the source line, S_Quelle := quelle(docKind)
// unless that is negative, and zero stock-booking shadows, so its first post books its stock.
// With resetDelivered nothing of a copy counts as delivered yet. Stops at the first line that
// cannot be appended. The number of lines taken. One transaction: what is open is read under its
// lock, and an error leaves nothing taken.
int TakeOverDocLines(TDataModule1& dm, Table& lines, int docId, int docKind, int sourceId, const QString& nr,
    const std::function<int(int docKind)>& quelle, bool resetDelivered = false);
