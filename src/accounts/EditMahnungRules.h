#pragma once

#include "shell/texts/Replace.h"

#include <QByteArray>
#include <QString>

class TDataModule1;
class Table;

// The dunning-letter rules without widgets: templates and saved letters, the one-row print table,
// the placeholders and the dunning level of an open item.

inline const QString kMahnSettledText = QStringLiteral("Die Rechnung ist bereits erledigt!");
inline const QString kMahnsperreText
    = QStringLiteral("Für den Kunden ist eine Mahnsperre eingerichtet!\rUm eine Mahnung schreiben zu können, "
                     "müssen Sie die\rMahnsperre in der Kundenverwaltung deaktivieren.");
inline const QString kMahnTableFailedText = QStringLiteral("Temporäre Datei kann nicht erzeugt werden");

// The template of a level: "Mahnung1.rtf" to "Mahnung3.rtf" in the client's text folder; levels
// above 3 take the third, below 1 the first.
QString MahnTemplateFile(int level);
// A document number as part of a file name: only letters, digits, "-" and "_" are kept, so no
// path separator, drive, dot or wildcard (the "*" of a provisional number) reaches the name.
QString SafeDocumentFileStem(const QString& documentNr);
// A letter saved earlier for the invoice and level: "Mng" + safe number + level + ".rtf".
QString SavedMahnungFile(const QString& rgNr, int level);

// Why no letter may be written for the current item; an empty text when it may.
QString MahnBlockText(TDataModule1& dm, const Table& item);
// The level after the pop-up's change, never below 0.
int ChangedMahnLevel(int level, int delta);
inline const QString kMahnLevelChangedText = QStringLiteral(
    "Die Mahnstufe dieser Rechnung wurde inzwischen an einem anderen Arbeitsplatz geändert.\r"
    "Die neue Mahnstufe wurde nicht gespeichert.");
inline const QString kMahnSettledMeanwhileText
    = QStringLiteral("Die Rechnung wurde inzwischen an einem anderen Arbeitsplatz erledigt.\r"
                     "Die neue Mahnstufe wurde nicht gespeichert.");

// Stores the level on the current item; needs the change right of the open items. Decided on the
// item as stored, under its lock: refused when its level is no longer the one shown, and for a
// written letter also when it was settled meanwhile.
void StoreMahnLevel(Table& item, int shownLevel, int level, bool forLetter);

// Creates the one-row print table in the working database (its fields as the print form reads
// them) and fills it from the current item: same-named fields, the customer's salutation, the
// object's fax, an empty letter.
void CreateMahnTable(const QString& tableName);
void FillMahnTable(TDataModule1& dm, const QString& tableName, const Table& item);

// The placeholder values of a print-table row; empty dates become today.
TMahnValues MahnValuesOf(const Table& row);

// The letter's RTF: the saved letter when it exists, else the template. A missing template or a
// file that cannot be read throws EFileError naming the file and its folder.
QByteArray LoadMahnLetter(const QString& savedFile, const QString& templateFile);
// Reads the letter into R_Text of the print table with its placeholders filled from the row; the
// file's text is stored directly (the clipboard is left alone). False when the RTF cannot be read.
bool LoadMahnLetterIntoTable(const QString& tableName, const QString& savedFile, const QString& templateFile,
    QString* error = nullptr);
