#pragma once

#include <QString>

// The two user-chosen paths of a client: backup folder and transport medium, kept in "Pfade.nnn".

// Reads the client's paths file into MandantDtbuPath and TransportPath, checking each path.
void LoadPaths();
// Writes TransportPath and MandantDtbuPath to the paths file; false when it cannot be written.
bool SavePaths();
// True when the path can be used: its drive exists and it is removable, exists, or the user has it
// created. purpose and fallback name what is used instead in the messages.
bool CheckBackupPath(const QString& path, const QString& purpose, const QString& fallback);
