#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading and writing the program's small settings and marker files.

// Text as the user's editor saved it: UTF-8 when valid, else the Windows code page (Latin-1 here).
QString DecodeSettingsText(const QByteArray& bytes);

enum class SmallFileRead { Ok, Missing, Unreadable };
// The file's lines without line ends.
SmallFileRead ReadSettingsLines(const QString& path, QStringList& lines);

// The file exists and is write-protected (no owner write permission, or not writable for this user).
bool IsReadOnlyFile(const QString& path);

// Why a file the worker named could not be created or written (the errno of the refused call),
// without its name: a write-protected file or folder is told as such, else as the system gave it.
QString FileWriteRefusalText(const QString& path, int errnoValue);

// Replaces the file in one step through ReplacingFile, so a crash or a full disk leaves the old
// content and a link out of the file's folder is refused. A read-only file is not replaced. On
// failure errorText holds the German message, reasonText the cause alone, without the file's name.
bool WriteFileReplacing(
    const QString& path, const QByteArray& data, QString* errorText = nullptr, QString* reasonText = nullptr);

// An empty marker file through WriteFileReplacing. A marker that cannot be written leaves its
// request undone without a word; a link out of its folder is shown. False when not written.
bool CreateMarkerFile(const QString& path);

// Copies a small file through WriteFileReplacing; the copy gets the mode of a new file.
bool CopyFileReplacing(const QString& source, const QString& target, QString* errorText = nullptr);

// German messages shared by the folder and settings code.
QString FolderNotCreatedText(const QString& folder);
QString FileNotReadableText(const QString& path);
// A file the program looks for and does not find, with the folder it is looked for in: what names it
// ("Die Datei", "Die Mahnbrief-Vorlage").
QString FileMissingText(const QString& path, const QString& what = QStringLiteral("Die Datei"));
QString FileNotWritableText(const QString& path);
QString FileReadOnlyText(const QString& path);
// A path as the user knows it (native separators).
QString DisplayPath(const QString& path);
