#include "printforms/DocumentListReports.h"
#include "printforms/OpStatementReport.h"

// The open-item account statement per customer (form type 68000); the two texts of the entry are not used.

namespace
{

bool OpListe3Busy = false;

} // namespace

std::unique_ptr<Report> CreateTQR_OpListe3()
{
    return CreateOpStatementReport(true);
}

void RunOpliste03Report(bool preview, const QString&, const QString&, const QString& layoutFile)
{
    RunOpStatementReport(true, OpListe3Busy, preview, layoutFile);
}
