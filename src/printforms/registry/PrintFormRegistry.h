#pragma once

#include <QString>

// Look-ups in the print-form registry (QrFrmDef.DB of TuloDB) and the layout files of the current
// client's layout folder. Each call reads the registry through a cursor of its own; database
// errors reach the caller.

// The layout folder with the variant's file name; neither row nor file is looked at.
QString PrintFormPath(int id);
// A row with that QF_ID exists (a base row counts).
bool PrintFormExists(int id);
// Q_Comment of the row, "" without one.
QString GetPrintFormTitle(int id);
// The default variant of a document's form type; kind is a document-number kind, 6 a purchase
// order; anything else counts as an invoice.
int DefaultDocumentPrintForm(int kind);

// A layout file name as the registry may hold it: "ORM", digits, ".QFD" (any case), nothing else.
bool IsLayoutFileName(const QString& name);
// The name in the layout folder; "" when the name is not a layout file name.
QString LayoutFilePath(const QString& name);

// The title line of a layout file of the layout folder; "" when it has none or cannot be read.
QString ReadPrintFormTitle(const QString& fileName);
// Takes the layout files of the layout folder into the registry when their type's base row
// exists; asks first whether the titles of registered files are to be replaced.
void RegisterPrintForms();
