#pragma once

#include <QString>

#include <cstdint>

// Values of the file protections that must not live in the code: read at run time from
// crypt.ini (see resources/crypt.ini for the shipped values).
struct CryptSettings {
    std::uint16_t rightsScrambleStart = 0; // rights file
    std::uint16_t settingsScrambleStart = 0; // FTP and mail settings files
    QString sourceFile; // where the values came from
};

// Reads a crypt.ini; throws std::runtime_error with a German text when it is missing or incomplete.
CryptSettings LoadCryptSettings(const QString& iniFile);

// The settings in use, loaded on first use from the first crypt.ini found: the file named by
// SetCryptSettingsFile, the environment variable VERIMO_CRYPT_INI, crypt.ini beside the program
// or in its resources folder, and the shipped resources of the source tree.
const CryptSettings& CurrentCryptSettings();
// Names the file to use and reloads from it (the program passes its program-folder copy).
void SetCryptSettingsFile(const QString& iniFile);
