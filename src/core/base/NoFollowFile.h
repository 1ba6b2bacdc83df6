#pragma once

#include <QFile>
#include <QString>

// Files named by something outside the program (a definition file, a row of a shared table, a
// folder several workstations write to) are decided on by where they really lie and opened
// without following links, so a link put in place afterwards cannot lead the program elsewhere.

// Where the path leads with every symbolic link resolved, the file's own name too, also a link
// whose target does not exist yet (a write through it would create that target). A folder that
// does not exist leaves the path as written, cleaned; links that lead round in a circle give an
// empty text.
QString RealFilePath(const QString& path);

// The path is named inside the folder, but a link on the way leads out of it: where it really
// leads (RealFilePath) lies outside the folder's real path, or nowhere.
bool LeadsOutOfFolder(const QString& path, const QString& folder);

// Opens the file at an absolute path without following any link: each folder on the way is
// opened by itself and a link anywhere makes the open fail. Reading (QIODevice::ReadOnly),
// writing (QIODevice::WriteOnly, which creates the file and empties it) or appending (with
// QIODevice::Append, which creates it and keeps what it holds); a pipe or device never blocks the
// open. False when the file cannot be opened that way.
bool OpenWithoutLinks(QFile& file, const QString& path, QIODevice::OpenMode mode);

// The folder at an absolute path opened the same way, as a handle to name files in (O_PATH); -1
// when a link is on the way or the folder cannot be opened. The caller closes it.
int OpenFolderWithoutLinks(const QString& folder);
