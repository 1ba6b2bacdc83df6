#pragma once

#include "printforms/frame/DocumentForm.h"

#include <QString>

// The credit note (form type 14000, "Druck Gutschriften"): the invoice's design on the credit-note
// tables of ReportDatabaseName; its number always prints, Suppress.txt does not apply.
class TQR_Gutschrift1 : public DocumentForm
{
public:
    TQR_Gutschrift1();
};

// Prints (preview false) or previews the credit note with that R_ID; the flag has no effect.
void RunGutschriftReport(int rId, bool flag, bool preview, const QString& layoutFile);
