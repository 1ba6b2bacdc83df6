#pragma once

#include <QString>

class Table;

// The rules of a quotation being written, without widgets: the fields of a new header and the
// take-over of another document (quotation, order, invoice, recurring template, or one of the
// archive) into it.

// Writes the fields of a new quotation header (the table is appending): its final number drawn
// from the quotation range, today's dates, the print form, everything else empty. The number
// drawn is returned, for giving it back.
int InitAngebotHeader(Table& header, int printForm);

// Gives a new quotation's number back when it was the last drawn; see ReturnNumberIfLast.
bool ReturnAngebotNumber(int number);

// Copies the header fields of the document nr of the kind (+16: archive) into the quotation
// while it has no object yet; a recurring template (kind 7) always gives its head/foot
// definition's texts. False when the document is not there; sourceId is its R_ID.
bool CopyVorlageHeader(int docKind, const QString& nr, Table& header, int& sourceId);

// Appends every line of the source document (full quantities) after the quotation's last main
// position; stops at the first line that cannot be taken. The number of lines taken; with at
// least one the totals are rebuilt and the header posted.
int CopyVorlageLines(int docKind, int sourceId, Table& lines, Table& header);
