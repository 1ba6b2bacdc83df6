#pragma once

#include <QString>

class Table;

// Invoices and credit notes another workstation passed on to the open items, archived or deleted
// while this one shows them.

// The notes naming such a document.
QString RechnungGoneText(const QString& rechNr);
QString GutschriftGoneText(const QString& gsNr);

// Whether the document of the header cursor's current row (its R_ID) is still stored.
bool DocumentStillStored(const Table& header);

// Before an edit of the header or of one of its lines, a document no longer stored is refused
// with its note (EDatabaseError RecordDeleted), before the cursors drop the row: what was typed
// stays where it was typed, and nothing is written. goneText gives the note for the number.
void RefuseEditsOfGoneDocument(Table* header, Table* lines, QString (*goneText)(const QString& nr));
