#pragma once

#include <functional>

class Field;
class Table;
class TDataModule1;

// Shared pieces of the document-line rule files.

struct DocLineState {
    bool basisPriceWrite = false; // the quotation rule writes S_BasisVkpreis back
    int headerDeletes = 0; // header deletes running: their lines skip the totals
    int quotationRecalcs = 0; // RecalcAngebot running: its lines skip the totals until the end
    int postRetries = 0; // retries of the current line post with a fresh id
};
DocLineState& DocLineStateOf(TDataModule1& dm);

// Binds the position-number handlers to the line table: before insert, and the get-text and
// change handlers of S_PosNr.
void BindPosNrHandlers(TDataModule1& dm, Table* lines);
// Before a line's post or delete of a line with bookings: its transaction begun, the header taken
// (DocHeaderTotals.h), then the bookings; a refusal gives the header back.
void RunLineChange(TDataModule1& dm, Table& lines, Table& header, const std::function<void()>& bookings);
// After it: the totals written with the header, the line's transaction committed.
void FinishLineChange(TDataModule1& dm, Table& lines, Table& header);
// The position-kind change: text, subtotal and page-break lines lose their amounts; totals.
void LinePosArtChange(Table& lines, Table& header, const Field& sender);
// Default VAT key and today's rate of a new line.
void SetNewLineMwst(Table& lines);
// The current O_ID of an object number; looks again after a refresh when the look-up cursor does
// not show it yet.
int ObjektIdByNrFresh(TDataModule1& dm, int objektNr);

void InstallQuotationRules(TDataModule1& dm);
void InstallDocHeaderRules(TDataModule1& dm);
