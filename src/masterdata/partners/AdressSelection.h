#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;
class QWidget;

// Saved markings of addresses: ".sel" files in the Select folder holding the address numbers of
// the marked addresses, each followed by ";", a line ending once it is longer than 80 characters.

// The lines of a file for the numbers, in the given order.
QStringList FormatAdressSelectionLines(const QList<int>& numbers);
// Takes the text before the first ";" off the line (with the ";") and gives it as a number, 0 when
// it is none; a line without ";" is emptied and gives 0.
int TakeNextSelNr(QString& line);
// Every number of the lines (0 for pieces that are no number).
QList<int> ParseAdressSelectionLines(const QStringList& lines);

// The A_Nr of every marked address of the data module's address table, in primary-index order.
QList<int> MarkedAdressNumbers();

// Writes the marked addresses to the file. No marked address: "Es sind keine Sätze markiert!";
// a failed write is reported and keeps the old file. False when nothing was written.
bool SaveAdressSelectionFile(const QString& path);
// Marks the addresses the file lists. Without keepExisting every other mark is cleared first. All
// marks change in one transaction: a row that cannot be written (another user edits it) leaves
// every mark as it was and is reported. Needs the change right of the address book; the data
// module's address table is refreshed afterwards. False when nothing changed.
bool LoadAdressSelectionFile(const QString& path, bool keepExisting = false);

// The file dialogs of both ("Auswahldateien(*.sel)", Select folder, default extension ".sel").
std::unique_ptr<QFileDialog> MakeAdressSelectionDialog(bool save, QWidget* parent = nullptr);
// Save and load through the dialog; a cancelled dialog does nothing.
void SaveAdressSelection(QWidget* parent = nullptr);
void LoadAdressSelection(QWidget* parent = nullptr);
