#include "printforms/DocumentListReports.h"
#include "printforms/OpStatementReport.h"
#include "printforms/ReportFormFrame.h"

// The open-item account statement per customer (form type 68000); the two texts of the entry are not used.

namespace
{

bool OpListe3Busy = false;

class TQR_OpListe3 : public OpStatementReport
{
public:
    TQR_OpListe3()
        : OpStatementReport(true)
    {
    }
};

} // namespace

std::unique_ptr<Report> CreateTQR_OpListe3()
{
    return std::make_unique<TQR_OpListe3>();
}

void RunOpliste03Report(bool preview, const QString&, const QString&, const QString& layoutFile)
{
    RunReportEntry<TQR_OpListe3>(
        OpListe3Busy, layoutFile, [&](TQR_OpListe3& report) { report.RunReport(preview); });
}
