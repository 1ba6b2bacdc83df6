#pragma once

#include <QString>

#include <functional>

class QTextDocument;

// Replaces every line of a document (paragraphs, and the lines a line break splits them into)
// by fill(line). Only the changed middle of a line is rewritten, so the formatting of the text
// around it stays, and the filled text takes the formatting of the text it replaces.
void FillDocumentLines(QTextDocument& doc, const std::function<QString(const QString& line)>& fill);
