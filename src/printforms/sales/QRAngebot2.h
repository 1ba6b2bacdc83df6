#pragma once

#include "platform/report/ReportDesign.h"

#include <QString>

#include <memory>

class Table;

// The cover letter of a quotation (form type 11000, "Druck Anschreiben zu Angebot"): letterhead,
// address and the quotation's numbers, then the letter body of the quotation header.
class TQRAngebot2 : public Report
{
public:
    TQRAngebot2();
    ~TQRAngebot2() override;

    std::unique_ptr<Table> TabAngKopf;

    // Prints or previews the cover letter of the quotation with that R_ID; nothing when there is
    // none.
    void RunReport(int rId, bool preview);

private:
    void design();
};

// Prints (preview false) or previews the cover letter of the quotation with that R_ID.
void RunAngebot2Report(int rId, bool preview, const QString& layoutFile);
