#pragma once

#include <QString>

class Table;

// What a worker types into a line's VAT column. The line is billed by its VAT key, so a typed rate
// only chooses the key whose rate it is on the document's date (GetDocMwstDate): key 1, else key 2,
// else key 0; the line rules then recalculate the line at that key, and the column shows the rate
// billed. A typed key other than 0, 1 or 2 is refused with a box and leaves the line as it was.

// The current line (in edit) gets the key of the typed rate.
void SetLineVatKeyByTypedRate(Table& lines, Table& header, const QString& typed);
// The current line (in edit) gets the typed key.
void SetLineVatKeyTyped(Table& lines, const QString& typed);
