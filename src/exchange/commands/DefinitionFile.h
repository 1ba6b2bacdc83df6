#pragma once

#include <QString>
#include <QStringList>

// The "SFILE=" line of a definition file, as the "Datei einstellen" commands rewrite it.

// The index of the first line whose first five characters are "SFILE" (letter case as
// written), -1 without one.
int FindSfileLine(const QStringList& lines);
// The path the line proposes: the text after its sixth character.
QString SfileLinePath(const QString& line);

enum class DefinitionFileLoad { Ok, MissingOrEmpty };
DefinitionFileLoad LoadDefinitionFile(const QString& path, QStringList& lines);
// Writes the lines in code page 1252 with CR LF through a temporary file; false with an error box.
bool SaveDefinitionFile(const QString& path, const QStringList& lines);

// Replaces the "SFILE=" line by the path and saves the file; the path counts as chosen by the
// user for that definition. False when the file has no such line or could not be saved.
bool SetDefinitionDataFile(const QString& definitionPath, QStringList lines, const QString& dataPath);
