#pragma once

#include <QString>

// The path of a text file named from outside (a table, a caller) in its folder: a plain name
// is taken inside the folder, a path only when it lies directly in the folder. Empty when the
// name would leave the folder.
QString TextFilePath(const QString& folder, const QString& name);
