#pragma once

#include "printforms/frame/DocumentForm.h"

#include <QString>

#include <memory>

// The order (form type 13000, "Druck Aufträge"): the invoice's design on Auftkopf.DB and
// Auftsatz.DB of ReportDatabaseName, with the contact data of the order's object at hand. The
// one document kind with code of its own: that contact data prints only for an object that exists.
class TQR_Auftrag : public DocumentForm
{
public:
    TQR_Auftrag();
    ~TQR_Auftrag() override;

    std::unique_ptr<Table> TabObjekt;

protected:
    void addElements(const QString& band, FormDesigner& d) override;
    void openExtraTables() override;
    void closeExtraTables() override;
    void afterLocate() override;
};

// Prints (preview false) or previews the order with that R_ID.
void RunAuftragReport(int rId, bool preview, const QString& layoutFile);
