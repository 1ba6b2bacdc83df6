#pragma once

class Table;

// A new header of a numbered document (quotation, order, delivery note): the next free number of
// the month, made by hand, dated today, not printed, no customer, object, lines or amounts yet.
// Returns the number drawn.
int InitNumberedDocumentHeader(Table& h, int numberKind, int printForm);
// The object and the payment terms of a quotation's or an order's new header, empty.
void ClearObjectAndPaymentTerms(Table& h);
