#pragma once

#include "printforms/frame/DocumentForm.h"

#include <QString>

// The incoming invoice (form type 57000, "Druck Rechnungen (ER)"): the invoice's frame with the
// supplier's address, the lines with their object and cost type, the totals and the payment
// terms counted from the date of receipt; no position kinds, carry-over or copy mark. Reads the
// incoming invoices, or with ReportSourceKind 1 the open payables, of ReportDatabaseName.
class TQR_ER01 : public DocumentForm
{
public:
    TQR_ER01();
};

// Prints (preview false) or previews the incoming invoice with that R_ID.
void RunEinrech01Report(int rId, bool preview, const QString& layoutFile);
