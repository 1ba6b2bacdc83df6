#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The exchange files (definitions, data files, exported files) are written as single-byte
// Windows text (code page 1252), lines ended by CR LF; LF or CR alone also end a line when read.

// A file that starts with the UTF-8 byte-order mark (dropped), or whose bytes are valid UTF-8
// holding at least one multi-byte character, is read as UTF-8; any other as code page 1252.
QString ExchangeTextFromBytes(const QByteArray& bytes);
// A character the code page lacks becomes "?".
QByteArray ExchangeTextToBytes(const QString& text);
// The lines of the bytes; a final line end starts no new line.
QStringList ExchangeLinesFromBytes(const QByteArray& bytes);

// The file's lines; false when it cannot be opened.
bool ReadExchangeLines(const QString& path, QStringList& lines);

// A text value between the delimiters, a delimiter inside it doubled, as every CSV reader expects;
// without a delimiter the text as it is.
QString DelimitedValue(const QString& text, const QString& delimiter);

// Both definition languages: the position of an entry line's colon (the 2nd to 5th character,
// 1 to 4 counted from 0), or -1 for any other line.
int DefinitionEntryColon(const QString& line);
