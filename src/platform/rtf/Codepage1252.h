#pragma once

#include <QChar>

// Windows code page 1252, the code page of the program's RTF texts.
QChar Cp1252ToUnicode(unsigned char byte);
// The code page byte of a character; 0 when the code page has none.
unsigned char UnicodeToCp1252(QChar c);
