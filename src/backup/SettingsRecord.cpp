/*
 * Builds the path of a client's settings file and reads its fixed-size record, creating the file
 * first when it is missing.
 */
#include "backup/SettingsRecord.h"

#include "backup/ScrambledSettingsFile.h"
#include "core/startup/Globals.h"

QString ClientSettingsPath(QString (*fileName)(int mandantNr))
{
    return ProgramFolder.isEmpty() ? QString() : ProgramFolder + fileName(MandantNr);
}

bool ReadSettingsRecord(const QString& path, int size, bool (*createMissing)(), QByteArray& bytes)
{
    if (path.isEmpty())
        return false;
    SettingsFileRead read = ReadScrambledSettingsFile(path, size, bytes);
    // Only a missing file is created, and read just once more; a short or unreadable one gives
    // false.
    if (read == SettingsFileRead::Missing && createMissing())
        read = ReadScrambledSettingsFile(path, size, bytes);
    return read == SettingsFileRead::Ok;
}
