#pragma once

#include <QString>

// For the installation: writes a first Rights.dat into the program folder, with the 24 empty group
// slots and one master user holding every right. An existing file is never touched. message holds
// the German text of the outcome.
bool InitRightsFile(const QString& programFolder, const QString& userName, const QString& password,
    QString* message = nullptr);
