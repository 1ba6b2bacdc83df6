#pragma once

#include "core/base/DateValue.h"

class Table;

// Money of the business documents: line amounts, subtotal lines and the document's net and VAT
// per VAT key (0, 1, 2) with its totals; for quotations (AngSatz) the calculation figures per
// instalment and over the whole term. Works on the lines and header of any document kind.

// Position kinds (S_PosArt).
enum TPosArt {
    PosArtNormal = 0,
    PosArtAlternativ = 1,
    PosArtBedarf = 2,
    PosArtText = 3,
    PosArtZwischensumme = 4,
    PosArtNeueSeite = 5,
};

// Line types (S_PosTyp); a null type reads as PosTypManuell.
enum TPosTyp {
    PosTypArtikel = 0,
    PosTypTaetig = 1,
    PosTypFremdleistung = 2,
    PosTypManuell = 4,
};

// The current line's net, rate, VAT and gross; the line stays in edit state for the caller to
// post. Does nothing while it runs already, while the data module fills in a new record, and for
// text, subtotal and page-break lines (except incoming-invoice lines, ERSatz).
void CalcDocLine(Table& lines, Table& header);

// The document's totals from its stored lines, written into the current header row, which stays
// in edit state for the caller to post. A pending edit of `lines` is posted first; `lines` does
// not move. With rewriteLines every normal line first gets the rate of its key on the document
// date. Subtotal lines receive the running subtotal. Line writes run in one transaction.
void CalcDocTotals(Table& lines, Table& header, bool rewriteLines);
void CalcDocTotalsKeepLines(Table& lines, Table& header);
void CalcDocTotalsRecalcLines(Table& lines, Table& header);

// The totals of the header's stored lines into the current header row (left in edit state), as
// CalcDocTotalsKeepLines but without posting or moving `lines`: a pending edit of the line is not
// counted. Also while another totals calculation runs.
void CalcStoredDocTotals(const Table& lines, Table& header);
// Whether the header's totals follow its lines at every post (all documents but incoming invoices,
// whose totals are summed on request).
bool DocTotalsFollowLines(const Table& lines);

// The rates of keys 0, 1 and 2 on the document date: R_DatumDruck, or R_DatumErstell (today
// when null) when that is before 01.01.2000.
// The date a document's VAT rates are taken on: its print date, else its creation date, else today.
TDateTime GetDocMwstDate(Table& header);
void GetDocMwstRates(Table& header, double& rate0, double& rate1, double& rate2);

// Change of S_PosArt to a text, subtotal or page-break line: quantity, price, rate and key go to
// 0; a subtotal line without a short text is named "Zwischensumme".
void ClearUnpricedLine(Table& lines, int newPosArt);
