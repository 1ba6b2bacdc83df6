#pragma once

#include "printforms/layout/FormLayoutFile.h"

#include <QList>
#include <QString>
#include <QStringList>

class Report;
class ReportComponent;

// Loader state: the options of the layout file loaded last, changed by the layout editor's
// options dialog and written by the writer.
extern int LayoutPrinterIndex; // -1: the application's current printer
extern int LayoutFirstBin;
extern int LayoutNextBin; // kept and written back; no page uses it

// The installed printers in the platform's order (the file's printer index counts in it).
QStringList LayoutPrinterNames();

// The printer a layout file names; empty for the current printer, also without a file.
QString LayoutPrinterName(const QString& fileName);

// Applies a variant's layout file to a report right after its creation. A file that cannot be
// read leaves the design and gives a notice; printer and paper bin are always set from the file
// (the current printer and bin 0 without one).
void ApplyFormLayout(Report* report, const QString& fileName);

// The bands and elements in file order: the report's order, except that every element follows
// the band that holds it (elements without a band first), so a file read back puts each element
// on its own band.
QList<ReportComponent*> LayoutOrder(const Report& report);

// The report as a layout file sees it (title empty), and back.
FormLayoutDocument LayoutDocumentOf(const Report& report);
void ApplyLayoutDocument(Report& report, const FormLayoutDocument& layout);

// Writes the file through a temporary file, so that a failure leaves the old one whole; a link out
// of its folder is refused. False when it could not be written, with the German text in errorText.
bool WriteFormLayoutFile(
    const QString& fileName, const FormLayoutDocument& layout, QString* errorText = nullptr);
// As WriteFormLayoutFile, with the error box "Kann Datei ... nicht erstellen!" on failure.
bool SaveFormLayoutFile(const QString& fileName, const FormLayoutDocument& layout);
