#pragma once

#include <QString>

// The workstations of an office share the program folder through a group: what the program writes
// is read and written by its owner and that group, and by nobody else. Settings that hold one
// user's secrets are written for their owner alone where they are written.

// From now on files are made without access for others (the process's file mode mask).
void RestrictNewFileModes();

// Takes others' access away from the folder and everything below it that belongs to this user and
// still grants it (files an earlier version wrote). Links are not followed; what cannot be changed
// is logged.
void WithholdFromOthers(const QString& folder);
