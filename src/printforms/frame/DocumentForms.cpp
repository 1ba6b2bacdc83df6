/*
 * Ties the document forms to the two places that reach them: a table from form name to maker, and
 * the hooks through which the functions of ReportEntries.cpp call the Run functions. It has to run
 * before any of those six reports is printed.
 */
#include "printforms/frame/DocumentForms.h"

#include "printforms/frame/ReportEntries.h"
#include "printforms/layout/EditedReport.h"
#include "printforms/sales/QRAngebot.h"
#include "printforms/sales/QRAngebot2.h"
#include "printforms/sales/QRAuftrag.h"
#include "printforms/sales/QREinrech01.h"
#include "printforms/sales/QRGutschrift.h"
#include "printforms/sales/QRLieferschein.h"

void RegisterDocumentForms()
{
    RegisterReportForms(
        {{"TQR_Gutschrift1", MakeReport<TQR_Gutschrift1>}, {"TQRAngebot", MakeReport<TQRAngebot>},
            {"TQRAngebot2", MakeReport<TQRAngebot2>}, {"TQR_Auftrag", MakeReport<TQR_Auftrag>},
            {"TQR_LSchein", MakeReport<TQR_LSchein>}, {"TQR_ER01", MakeReport<TQR_ER01>}});
    // Has to stay a reference: a copy would take the assignments and leave the shared hooks unset.
    ReportEntryHooks& entries = ReportEntries();
    entries.PrintGutschriftReport = RunGutschriftReport;
    entries.PrintAngebotReport = RunAngebotReport;
    entries.PrintAngebot2Report = RunAngebot2Report;
    entries.PrintAuftragReport = RunAuftragReport;
    entries.PrintLieferscheinReport = RunLieferscheinReport;
    entries.PrintEinrech01Report = RunEinrech01Report;
}
