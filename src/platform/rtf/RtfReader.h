#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads RTF into a document: fonts, sizes, bold/italic/underline, colours, alignment, tab stops,
// paragraphs, line breaks and tabs, code page 1252 with \'xx and \uN. Tables come out as plain
// paragraphs, unknown destinations are skipped. Bytes that are not RTF are loaded as plain text
// (code page 1252). False (and a German text in error) only when the input cannot be read at
// all; the document then holds what was read up to that point.
bool ReadRtf(const QByteArray& rtf, QTextDocument& doc, QString* error = nullptr);
