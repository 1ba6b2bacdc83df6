#pragma once

#include <QString>

// Checks that the file is a whole backup container as this program writes it: a readable
// directory whose header text carries the version byte, plain file names, and bodies that add up
// to exactly the rest of the file. Only the directory is read, not the bodies. A file deciphered
// with the wrong keyword fails here. whyNot gets a German reason.
bool CheckBackupContainerFile(const QString& path, QString* whyNot = nullptr);
