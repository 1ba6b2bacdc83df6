#pragma once

#include "printforms/frame/DocumentForm.h"

#include <QString>

// The invoice (form type 10000, "Druck Rechnungen"): letterhead and address on page 1, the lines
// with a carry-over between pages, the totals with their VAT rates, the payment terms and the
// letter footer. Reads the header and lines that ReportSourceKind names on ReportDatabaseName.
class TQR_Rechnung : public DocumentForm
{
public:
    TQR_Rechnung();
};

// Prints (preview false) or previews the invoice with that R_ID; with maskNumber its number and
// year print as "*****". Nothing happens while an invoice prints already.
void PrintRechnungReport(int rId, bool maskNumber, bool preview, const QString& layoutFile);
