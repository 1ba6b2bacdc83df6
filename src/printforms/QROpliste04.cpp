#include "printforms/DocumentListReports.h"
#include "printforms/OpStatementReport.h"

// The open-item account statement per object (form type 69000); the two texts of the entry are not used.

namespace
{

bool OpListe4Busy = false;

} // namespace

std::unique_ptr<Report> CreateTQR_OpListe4()
{
    return CreateOpStatementReport(false);
}

void RunOpliste04Report(bool preview, const QString&, const QString&, const QString& layoutFile)
{
    RunOpStatementReport(false, OpListe4Busy, preview, layoutFile);
}
