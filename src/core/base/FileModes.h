#pragma once

#include <QString>
#include <QStringList>

// The workstations of an office share the program folder through a group: what the program writes
// is read and written by its owner and that group, and by nobody else. Settings that hold one
// user's secrets are written for their owner alone where they are written.

// From now on files are made without access for others (the process's file mode mask).
void RestrictNewFileModes();

// The settings files that hold passwords ("Ftpcnf*.ccf", "Mailcnf*.ccf"): their owner's alone.
QStringList PasswordSettingsPatterns();

// Gives the folder and everything below it that belongs to this user the modes of a shared program
// folder, whatever an earlier version left: a file is read and written by the group as by its
// owner (0644 and 0640 become 0660; a file the owner cannot write stays read-only), a folder is
// the group's as its owner's and hands its group on to what is made in it (0755 becomes 2770);
// others get nothing. Files named by PasswordSettingsPatterns (letter case ignored) become 0600.
// A private work folder keeps its modes. Links are not followed; what cannot be changed is logged.
void ShareProgramFolder(const QString& folder);

// A file this user owns is read and written by the group as by its owner (0640 and 0644 become 0660,
// as a file the program makes): copies keep the mode of their source, and the office's
// workstations edit the templates. A file the owner cannot write stays read-only; links are not
// followed.
void ShareWithGroup(const QString& path);

// A folder made to take another's place gets that folder's group and mode, the set-group-ID bit
// included, so that what is made in it later belongs to the office's group as before. Links are
// not followed; what cannot be taken over is logged.
void TakeFolderModeOf(const QString& folder, const QString& model);
