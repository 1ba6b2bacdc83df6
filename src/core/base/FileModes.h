#pragma once

#include <QString>
#include <QStringList>

// The workstations of an office share the program folder through a group: what the program writes
// is read and written by its owner and that group, and by nobody else. Settings that hold one
// user's secrets are written for their owner alone where they are written.

// From now on files are made without access for others (the process's file mode mask).
void RestrictNewFileModes();

// Takes others' access away from the folder and everything below it that belongs to this user and
// still grants it (files an earlier version wrote). Links are not followed; what cannot be changed
// is logged.
void WithholdFromOthers(const QString& folder);

// A file this user owns is read and written by the group as by its owner (0640 and 0644 become 0660,
// as a file the program makes): copies keep the mode of their source, and the office's
// workstations edit the templates. A file the owner cannot write stays read-only; links are not
// followed.
void ShareWithGroup(const QString& path);

// The files of the folder matching the name patterns (letter case ignored) that this user owns are
// made readable by their owner only (0600): settings holding passwords that an earlier version
// wrote for the group. Links are not followed; what cannot be changed is logged.
void KeepForOwner(const QString& folder, const QStringList& namePatterns);
