#pragma once

#include <QByteArray>
#include <QString>

// The small settings files of the FTP vault and of the mail access: one fixed-size record,
// scrambled as a whole from the settings' start value. They hold passwords, so they are written
// readable by their owner only.

enum class SettingsFileRead {
    Ok, // exactly size bytes read and unscrambled
    Missing, // no such file
    Unreadable, // the file cannot be opened, or the scrambler's start value is not available
    Short, // fewer bytes than the record holds; they are left as read, still scrambled
};

// Fills record with size zero bytes, then with what the file holds.
SettingsFileRead ReadScrambledSettingsFile(const QString& path, int size, QByteArray& record);

// Replaces the file in one step through ReplacingFile (a failed write leaves the old file, a link
// out of its folder is refused); the file gets mode 0600. An existing read-only file is replaced
// only when the user agrees to clear its read-only flag. False when the file was not written; a
// failed write is shown.
bool WriteScrambledSettingsFile(const QString& path, const QByteArray& record);
