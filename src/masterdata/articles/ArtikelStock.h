#pragma once

#include <QString>
#include <QStringList>

class TDataModule1;

// The article window's work on whole rows of Artikel.db, each on tables of its own: the copy of
// an article, the import of central articles into an object's stock and the removal of every
// object stock. None of them shows a window.

// How the import writes a field of the central row into the object's row: 0 the value, 1 the
// object id (A_OBJID), 2 to 7 zero (A_LAGERMENGE, A_LAGERWERT, A_EINMENGETOTAL, A_EINWERTTOTAL,
// A_VORMERKUNG, A_BESTELLT). The name comes upper-cased.
int ImportFieldKind(const QString& upperName);

// Copies the current row of the data module's article table under a new number into the same
// stock: every non-empty field but A_ID, zero stock figures, empty store place and shelf. The
// article table is refreshed and stands on the copy. Returns the new number.
QString CopyArtikelRow(TDataModule1& dm);

// The left list of the import: one entry per central article whose number the object's stock
// lacks, the number padded with blanks to 10 characters and then A_Bezeich1, in A_ID order.
QStringList ArtikelImportEntries(int objId);
// Writes the central article of each entry into the object's stock (a new row when it has none)
// with the object id and zero stock figures, all in one transaction. Returns the rows written.
int ImportArtikelEntries(const QStringList& entries, int objId);

// Deletes every article row of an object stock (A_ObjID not 0), then refreshes the article table.
// Returns the rows deleted.
int DeleteObjektArtikel(TDataModule1& dm);
