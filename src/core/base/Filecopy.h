#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>

// Paths. The separator is "/" (Qt's own on every system); "\" is accepted where a path ends.
QString AddBackslash(const QString& path);
QString RemoveBackslash(const QString& path);
bool FolderExists(const QString& path);
bool ForceFolder(const QString& path);
bool CreateFolderPath(const QString& path);
QString ShortenPath(const QString& path, int width);
bool DriveExists(const QString& path);
// 0 unknown, 1 no root folder, 2 removable, 3 fixed, 4 remote, 5 CD-ROM, 6 RAM disk.
int DriveTypeOfPath(const QString& path);

// File wrappers: they never throw and report the operating system's error code (0 = success).
// The file variable is a QFile; mode 0 opens an existing file, mode 1 creates or replaces it.
extern std::uint16_t LastIoResult;
int OpenBinFile(QFile& file, const QString& name, int mode);
int OpenTextFile(QFile& file, const QString& name, int mode);
bool CloseBinFile(QFile& file);
bool CloseTextFile(QFile& file);
bool EraseFileVar(QFile& file);
// Moves the result of the last wrapper call into LastIoResult; true when it was 0.
bool IoOk();
// `refusal`, when given, gets why the protection could not be taken off after "Ja" (0 on "Nein").
bool AskClearReadOnly(const QString& fileName, int* refusal = nullptr);
bool DeleteFileForced(const QString& fileName);
// The operating system's code of the last failure in these helpers (0 when none).
int LastOsError();

// Copy and delete. Every failure is shown and reported in the result; a file whose copy fails
// is not left behind half written, an existing destination stays as it was.
bool CopyFileKeepDate(const QString& source, const QString& destination);
// The number of files copied; 0 after a failure, which ok (when given) tells apart from "none".
int CopyFilesByMask(
    const QString& sourceFolder, const QString& destinationFolder, const QString& mask, bool* ok = nullptr);
int CountFiles(const QString& folder, const QString& mask);
bool CopyFolderTree(const QString& source, const QString& destination);
// True when the folder is gone afterwards. Refuses a drive or file-system root.
bool DeleteFolderTree(const QString& folder);
// Keeps the folder as folder + "." + old version (three digits), copies the new folder over it and
// deletes the new folder. A failed copy ends the program through the fatal-exit handler; the
// result is false if that handler returns.
bool ReplaceFolderWithBackup(const QString& folder, const QString& newFolder, int oldVersion);

// Ends the program after an error it cannot go on from; the default calls std::exit.
using FatalExitHandler = std::function<void(int exitCode)>;
FatalExitHandler SetFatalExitHandler(FatalExitHandler handler);
