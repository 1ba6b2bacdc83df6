#pragma once

#include <QString>

// The width a value format of an export asks for: the number after a leading "L" or "R" ("L5" is
// five characters), else the format's length ("xxx", "0000", "0,00"). Texts are cut or filled
// to it, numbers filled with zeros or given that many decimals.
int FormatWidth(const QString& format);

// A format wider than this is a typing error: three records at two thousand million characters
// a value fill the disk before the run ends.
inline constexpr int MaxFormatWidth = 4096;

// The refusal of a definition line whose format is wider: where names the definition ("Die
// Definitionsdatei …"), the line is shown as far as it is readable in a message box.
QString FormatTooWideText(const QString& where, int lineNumber, const QString& line);
