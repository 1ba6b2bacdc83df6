#include "printforms/sales/DocumentListReports.h"

#include "printforms/frame/ReportEntries.h"
#include "printforms/layout/EditedReport.h"

void RegisterDocumentListReports()
{
    RegisterReportForm(QStringLiteral("TQRMahnung"), &CreateTQRMahnung);
    RegisterReportForm(QStringLiteral("TQRRgPlan1"), &CreateTQRRgPlan1);
    RegisterReportForm(QStringLiteral("TQR_Bestell01"), &CreateTQR_Bestell01);
    RegisterReportForm(QStringLiteral("TQRAnschreib01"), &CreateTQRAnschreib01);
    RegisterReportForm(QStringLiteral("TQR_OpProto"), &CreateTQR_OpProto);
    RegisterReportForm(QStringLiteral("TQR_FaktList01"), &CreateTQR_FaktList01);
    RegisterReportForm(QStringLiteral("TQR_OpListe01"), &CreateTQR_OpListe01);
    RegisterReportForm(QStringLiteral("TQR_OpListe2"), &CreateTQR_OpListe2);
    RegisterReportForm(QStringLiteral("TQR_OpListe3"), &CreateTQR_OpListe3);
    RegisterReportForm(QStringLiteral("TQR_OpListe4"), &CreateTQR_OpListe4);
    ReportEntryHooks& entries = ReportEntries();
    entries.PrintMahnungReport = RunMahnungReport;
    entries.PrintRechplan1Report = RunRechplan1Report;
    entries.PrintBestellReport = RunBestellReport;
    entries.PrintAnschreibReport = RunAnschreibReport;
    entries.PrintOpProtoReport = RunOpProtoReport;
    entries.PrintFaktList01Report = RunFaktList01Report;
    entries.PrintOpliste01Report = RunOpliste01Report;
    entries.PrintOpliste02Report = RunOpliste02Report;
    entries.PrintOpliste03Report = RunOpliste03Report;
    entries.PrintOpliste04Report = RunOpliste04Report;
}
