#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// The history of the address book's expression filter: AdrSuche.txt in the Select folder, one
// expression a line, newest first, at most 32 lines, shared by all client companies.

constexpr int kAdrSucheMax = 32;

QString AdrSucheFileName();

// Puts text first unless an item equals it exactly (case and blanks matter); at the limit the last
// item goes. True when the list changed.
bool AddAdrSucheItem(QStringList& items, const QString& text);

// Empties the box's text and items and fills the items from the file when it exists. A file that
// cannot be read is reported.
void LoadAdrSuche(QComboBox& box);
// Writes the items to the file; a failed write is reported and gives false (the old file stays).
bool SaveAdrSuche(const QComboBox& box);
// After a non-empty expression was applied: the box's text becomes the first item and the history
// is saved, unless an item equals it already.
void AddAdrSucheEntry(QComboBox& box);
