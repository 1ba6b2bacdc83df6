#pragma once

#include <QString>

// Where the data file of an import or export may lead. A definition is plain text that can come
// from anywhere, and the import/export folder is written by every workstation, so a path is
// decided on by where it really lies (links resolved, see RealFilePath): it is used without a
// question when it lies in the client's import/export folder or the user chose it for that
// definition in a file dialog; any other path is shown to the user before a run reads or writes
// it. The run then opens the real path with OpenWithoutLinks, so a link put in place afterwards
// is not followed.

// Remembers, for this user, the path chosen in a dialog for the definition file.
void RememberChosenDataFile(const QString& definitionPath, const QString& dataPath);
bool IsChosenDataFile(const QString& definitionPath, const QString& dataPath);
// The path really lies inside the client's import/export folder.
bool IsInImexFolder(const QString& dataPath);

// The real path of the definition's data file ("SFILE") when the run may use it: without a
// question when one of the above holds, else after "Ja" to the question naming the real path;
// empty after "Nein".
QString ConfirmDefinitionDataFile(const QString& definitionPath, const QString& dataPath, bool writing);
// The same for the run's default data file, which the program names: a path it puts inside the
// folder needs the question only when a link there leads out of it.
QString ConfirmDefaultDataFile(const QString& definitionPath, const QString& dataPath, bool writing);

// The same rule for the output file of a definition of the general export (`EK_ExpName`, a row
// of a shared table that a restore may bring back): the definition is known by the folder of
// its database and its id, and is named by its title in the question.
void RememberChosenExportFile(const QString& databaseFolder, int definitionId, const QString& dataPath);
QString ConfirmGeneralExportFile(
    const QString& databaseFolder, int definitionId, const QString& title, const QString& dataPath);
