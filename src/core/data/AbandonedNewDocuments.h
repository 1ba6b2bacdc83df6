#pragma once

#include <QString>

class Table;

// A new document's header is stored as its editor opens, and the editor deletes it again when it
// closes without lines. An editor whose program lost its session can delete nothing any more: it
// notes the header in the Windows folder instead, and the next opening of that database drops it.
// The document stays when it is no longer as the editor left it: it has lines, its header was
// changed since, or another workstation holds it (then it is tried again the next time).

// Notes the header's current row, a document of the lines table (rows by S_Ref), as left empty.
void NoteAbandonedNewDocument(const Table& header, const QString& linesTable);

// Drops the noted documents of the database folder that are still as left, and their notes;
// returns how many were dropped. A document that cannot be decided on now is logged and noted on.
int DropAbandonedNewDocuments(const QString& databaseFolder);
