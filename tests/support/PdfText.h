#pragma once

#include <QString>
#include <QStringList>

// The text of each page of a PDF file, as pdftotext reads it in layout mode (poppler-utils);
// empty when the file cannot be read.
QStringList PdfPages(const QString& pdfFile);

// The number of pictures in the PDF file (pdfimages -list).
int PdfImageCount(const QString& pdfFile);
