#include "printforms/DocumentListReports.h"
#include "printforms/OpStatementReport.h"
#include "printforms/ReportFormFrame.h"

// The open-item account statement per object (form type 69000); the two texts of the entry are not used.

namespace
{

bool OpListe4Busy = false;

class TQR_OpListe4 : public OpStatementReport
{
public:
    TQR_OpListe4()
        : OpStatementReport(false)
    {
    }
};

} // namespace

std::unique_ptr<Report> CreateTQR_OpListe4()
{
    return std::make_unique<TQR_OpListe4>();
}

void RunOpliste04Report(bool preview, const QString&, const QString&, const QString& layoutFile)
{
    RunReportEntry<TQR_OpListe4>(
        OpListe4Busy, layoutFile, [&](TQR_OpListe4& report) { report.RunReport(preview); });
}
