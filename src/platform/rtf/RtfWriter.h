#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a document as RTF in code page 1252 (\uN for characters outside it) with the
// formatting ReadRtf understands.
QByteArray WriteRtf(const QTextDocument& doc);
