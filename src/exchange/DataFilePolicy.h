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

// The same rule for the output file of a definition of the general export (`EK_ExpName`, a row
// of a shared table that a restore may bring back): the definition is known by the folder of
// its database and its id, and is named by its title in the question.
void RememberChosenExportFile(const QString& databaseFolder, int definitionId, const QString& dataPath);
bool ConfirmGeneralExportFile(
    const QString& databaseFolder, int definitionId, const QString& title, const QString& dataPath);
