#pragma once

#include <QString>

#include <exception>

// A refusal of the files themselves (a full or lost drive, another workstation, a lost session, a
// file replaced under the program) is no fault of a table.
bool IsFileRefusal(const std::exception& error);

// A table that could not be opened: "Beim Öffnen einer Datei ist ein Fehler aufgetreten!" with the
// reason and the table, a refusal of the files in its own plain words; written to the log.
void ShowOpenFailure(const std::exception& error, const QString& table);
