#pragma once

#include "core/base/Hook.h"

#include <QString>

class Field;
class QTextEdit;
class QWidget;

// What the company record window uses of the print-form subsystem and the rich-text editors,
// which live above the shell; src/app assigns these at start-up. (The variant choice and its
// titles are PrintFormChoice().)
struct FirmenHooks {
    // The default print-form variant of a document kind (2: invoices).
    VERIMO_HOOK(int(int docKind), DefaultDocumentPrintForm);
    // The variant belongs to the form type's selection group (0 never does).
    VERIMO_HOOK(bool(int formId, int formType), SameFormFamily);
    // The layout file of a variant.
    VERIMO_HOOK(QString(int formId), PrintFormPath);
    // The company record report, previewed or printed in the layout.
    VERIMO_HOOK(void(bool preview, const QString& layoutFile), PrintFirma01Report);
    // The pop-up rich-text editor on a formatted-memo field of the company row (the row is in edit
    // state); view shows the field's text.
    VERIMO_HOOK(void(QWidget* window, QTextEdit* view, Field* field), EditDbRichText);
    // Fills a read-only view with a formatted-memo field's rich text.
    VERIMO_HOOK(void(QTextEdit* view, const Field* field), ShowDbRichText);
};

FirmenHooks& FirmenUi();
