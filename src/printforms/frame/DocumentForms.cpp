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
    RegisterReportForm(QStringLiteral("TQR_Gutschrift1"), [] { return std::make_unique<TQR_Gutschrift1>(); });
    RegisterReportForm(QStringLiteral("TQRAngebot"), [] { return std::make_unique<TQRAngebot>(); });
    RegisterReportForm(QStringLiteral("TQRAngebot2"), [] { return std::make_unique<TQRAngebot2>(); });
    RegisterReportForm(QStringLiteral("TQR_Auftrag"), [] { return std::make_unique<TQR_Auftrag>(); });
    RegisterReportForm(QStringLiteral("TQR_LSchein"), [] { return std::make_unique<TQR_LSchein>(); });
    RegisterReportForm(QStringLiteral("TQR_ER01"), [] { return std::make_unique<TQR_ER01>(); });
    ReportEntryHooks& entries = ReportEntries();
    entries.PrintGutschriftReport = RunGutschriftReport;
    entries.PrintAngebotReport = RunAngebotReport;
    entries.PrintAngebot2Report = RunAngebot2Report;
    entries.PrintAuftragReport = RunAuftragReport;
    entries.PrintLieferscheinReport = RunLieferscheinReport;
    entries.PrintEinrech01Report = RunEinrech01Report;
}
