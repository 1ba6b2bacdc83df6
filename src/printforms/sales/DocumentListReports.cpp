/*
 * Connects ten report forms in two ways: the creators are registered under their class names for
 * the layout editor, and the Run functions are assigned to the report hooks. A new form of this
 * group needs both parts, since neither follows from the other.
 */
#include "printforms/sales/DocumentListReports.h"

#include "printforms/frame/ReportEntries.h"
#include "printforms/layout/EditedReport.h"

void RegisterDocumentListReports()
{
    RegisterReportForms({{"TQRMahnung", CreateTQRMahnung}, {"TQRRgPlan1", CreateTQRRgPlan1},
        {"TQR_Bestell01", CreateTQR_Bestell01}, {"TQRAnschreib01", CreateTQRAnschreib01},
        {"TQR_OpProto", CreateTQR_OpProto}, {"TQR_FaktList01", CreateTQR_FaktList01},
        {"TQR_OpListe01", CreateTQR_OpListe01}, {"TQR_OpListe2", CreateTQR_OpListe2},
        {"TQR_OpListe3", CreateTQR_OpListe3}, {"TQR_OpListe4", CreateTQR_OpListe4}});
    // Held by reference, because the assignments have to land in the shared hooks; a copy would be
    // lost on return.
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
