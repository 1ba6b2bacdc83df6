#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The address book's small files: single-byte Windows text (code page 1252), lines ended by CR LF.

// Each line followed by CR LF; a character the code page lacks becomes "?".
QByteArray AdressLinesToCp1252(const QStringList& lines);
// The lines of the bytes (CR LF, LF or CR end a line; a final line end starts no new line).
QStringList AdressLinesFromCp1252(const QByteArray& bytes);

enum class AdressFileRead { Ok, Missing, Unreadable };
// On Unreadable errorText holds the German message.
AdressFileRead ReadAdressTextFile(const QString& path, QStringList& lines, QString* errorText = nullptr);
// Replaces the file through a temporary file, so a failed write keeps the old one whole; false with
// the German message in errorText.
bool WriteAdressTextFile(const QString& path, const QStringList& lines, QString* errorText = nullptr);
