#pragma once

#include <QString>

// SQLite makes a new database file readable for everybody and writable for its owner only
// (0644), whatever the process allows. The workstations of an office share a database through
// their group, so a missing file is made here first, empty, with the mode the process gives new
// files; SQLite takes it as a new database and gives its journals the same mode. False when the
// file could not be made (SQLite then reports why).
bool CreateDatabaseFileForGroup(const QString& filePath);
