/*
 * Makes the three OerListe reports reachable: their create functions are registered under the form
 * names, and their run functions go into the hooks object that ReportEntries returns by reference,
 * not into a copy.
 */
#include "printforms/OerListReports.h"

#include "platform/report/ReportDesign.h"
#include "printforms/EditedReport.h"
#include "printforms/ReportEntries.h"

void RegisterOerListReports()
{
    RegisterReportForm(QStringLiteral("TQR_OerListe1"), &CreateTQR_OerListe1);
    RegisterReportForm(QStringLiteral("TQR_OerListe2"), &CreateTQR_OerListe2);
    RegisterReportForm(QStringLiteral("TQR_OerListe3"), &CreateTQR_OerListe3);
    ReportEntryHooks& entries = ReportEntries();
    entries.PrintOerListe01Report = RunOerListe01Report;
    entries.PrintOerListe02Report = RunOerListe02Report;
    entries.PrintOerListe03Report = RunOerListe03Report;
}
