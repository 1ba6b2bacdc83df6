#pragma once

#include <QList>
#include <QString>

#include <optional>

// Changing, opening and installing client companies.

// Installs client n when its data is missing (asking first for clients above 1); with ensureOnly a
// failed installation ends the program, otherwise the client is activated. A switch first posts what
// the windows hold in edit; after a refused post (shown) nothing is switched.
void SelectMandant(int n, bool announce, bool ensureOnly);
// Makes n the current client and refreshes the main window.
void ActivateMandant(int n, bool announce);
// Closes and reopens the current client as if the user had switched to it from another one, so an
// older database version is upgraded (the full reorganisation).
void ReactivateMandant(bool announce);
// Closes and reopens both databases of MandantNr, upgrading an older database first.
bool OpenMandantDatabases();
// Creates the folder set and every table of client n.
bool InstallMandant(int n);
// "Verimo  2.40  ( short name )".
void UpdateMainCaption();
QString MainCaption(int mandantNr, const QString& shortName);
// Reads "Mandanten.txt": the menu captions of clients 0 to 4; no value where the file gives none
// (the item keeps its own caption), an empty one where its line ends after the number.
QList<std::optional<QString>> LoadMandantCaptions(const QString& programFolder);
