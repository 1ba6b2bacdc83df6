#pragma once

#include <QString>

// Where the "SFILE" path of a definition file may lead. A definition is plain text that can come
// from anywhere, so its path is taken as written only when it lies in the client's
// import/export folder or the user chose it for that definition in a file dialog; any other
// path is shown to the user before a run reads or writes it.

// Remembers, for this user, the path chosen in a dialog for the definition file.
void RememberChosenDataFile(const QString& definitionPath, const QString& dataPath);
bool IsChosenDataFile(const QString& definitionPath, const QString& dataPath);
// The path lies inside the client's import/export folder.
bool IsInImexFolder(const QString& dataPath);
// True when the run may use the path: without a question when one of the above holds, else
// after "Ja" to the question naming the path.
bool ConfirmDefinitionDataFile(const QString& definitionPath, const QString& dataPath, bool writing);
