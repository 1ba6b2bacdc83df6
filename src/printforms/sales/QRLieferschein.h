#pragma once

#include "printforms/frame/DocumentForm.h"

#include <QString>

// The delivery note (form type 40000, "Druck Lieferscheine"): the invoice's design on LSkopf.DB
// and LSsatz.DB of ReportDatabaseName, without payment terms.
class TQR_LSchein : public DocumentForm
{
public:
    TQR_LSchein();
};

// Prints (preview false) or previews the delivery note with that R_ID.
void RunLieferscheinReport(int rId, bool preview, const QString& layoutFile);
