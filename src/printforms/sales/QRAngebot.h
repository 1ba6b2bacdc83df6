#pragma once

#include "printforms/frame/DocumentForm.h"

#include <QString>

// The quotation (form type 12000, "Druck Angebote"): the invoice's design on Angkopf.DB and
// AngSatz.DB of ReportDatabaseName, with the kind of each line and its calculation interval.
class TQRAngebot : public DocumentForm
{
public:
    TQRAngebot();
};

// Prints (preview false) or previews the quotation with that R_ID.
void RunAngebotReport(int rId, bool preview, const QString& layoutFile);
