/*
 * Passes each Print call on to the hook of the same name in one shared ReportEntryHooks object.
 * The code of the forms assigns the hooks, as RegisterDocumentForms does for its six reports, so a
 * caller depends on this interface and not on the form. The functions only forward: they test
 * neither the hook nor the arguments and return nothing, so a caller can't learn from them whether
 * something was printed. A hook has to be assigned before its function is called.
 */
#include "printforms/frame/ReportEntries.h"

// The object is made on the first call and lives until the program ends, so hooks can be assigned
// without regard to the order in which source files are initialized. The forwarders look their
// hook up on every call, so a later assignment takes effect with the next print. The language
// guards only the creation against concurrent threads, not the assignments.
ReportEntryHooks& ReportEntries()
{
    static ReportEntryHooks hooks;
    return hooks;
}

// flag and preview are neighbours of the same type, so a call that swaps them still compiles. flag
// is handed on without being interpreted here.
void PrintGutschriftReport(int rId, bool flag, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintGutschriftReport(rId, flag, preview, layoutFile);
}

void PrintAngebotReport(int rId, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintAngebotReport(rId, preview, layoutFile);
}

// Same parameters as PrintAngebotReport but a hook of its own: RegisterDocumentForms assigns
// RunAngebot2Report to this one and RunAngebotReport to the other.
void PrintAngebot2Report(int rId, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintAngebot2Report(rId, preview, layoutFile);
}

void PrintAuftragReport(int rId, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintAuftragReport(rId, preview, layoutFile);
}

void PrintLieferscheinReport(int rId, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintLieferscheinReport(rId, preview, layoutFile);
}

// title comes before numberText; both are QString, so the compiler does not notice a swap.
void PrintKalk01Report(
    int rId, const QString& title, const QString& numberText, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintKalk01Report(rId, title, numberText, preview, layoutFile);
}

void PrintKalk02Report(
    int rId, const QString& title, const QString& numberText, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintKalk02Report(rId, title, numberText, preview, layoutFile);
}

void PrintEinrech01Report(int rId, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintEinrech01Report(rId, preview, layoutFile);
}

// Takes the name of a table where the functions above take an rId.
void PrintMahnungReport(const QString& tableName, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintMahnungReport(tableName, preview, layoutFile);
}

// preview comes first from here on in many of the functions, while those above take it just before
// layoutFile.
void PrintRechplan1Report(bool preview, const QString& periodText, const QString& layoutFile)
{
    ReportEntries().PrintRechplan1Report(preview, periodText, layoutFile);
}

void PrintBestellReport(int rId, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintBestellReport(rId, preview, layoutFile);
}

void PrintAnschreibReport(bool preview, const QString& bodyFile, const QString& layoutFile)
{
    ReportEntries().PrintAnschreibReport(preview, bodyFile, layoutFile);
}

// The texts OpProtoDateFromText, OpProtoDateToText and OpProtoTimeText at the end of the file are
// not part of this call.
void PrintOpProtoReport(const QString& title, const QString& indexName, const QString& filter, bool preview,
    const QString& layoutFile)
{
    ReportEntries().PrintOpProtoReport(title, indexName, filter, preview, layoutFile);
}

// layoutFile is third here, not last. All five texts are QString, so a call that puts the layout
// at the end out of habit compiles and hands it over as databaseName.
void PrintFaktList01Report(bool preview, const QString& titleSuffix, const QString& layoutFile,
    const QString& indexName, const QString& tableName, const QString& databaseName)
{
    ReportEntries().PrintFaktList01Report(
        preview, titleSuffix, layoutFile, indexName, tableName, databaseName);
}

void PrintOpliste01Report(bool preview, const QString& filter, const QString& title, const QString& rangeText,
    const QString& layoutFile)
{
    ReportEntries().PrintOpliste01Report(preview, filter, title, rangeText, layoutFile);
}

void PrintOpliste02Report(bool preview, const QString& layoutFile)
{
    ReportEntries().PrintOpliste02Report(preview, layoutFile);
}

void PrintOpliste03Report(bool preview, const QString& text1, const QString& text2, const QString& layoutFile)
{
    ReportEntries().PrintOpliste03Report(preview, text1, text2, layoutFile);
}

void PrintOpliste04Report(bool preview, const QString& text1, const QString& text2, const QString& layoutFile)
{
    ReportEntries().PrintOpliste04Report(preview, text1, text2, layoutFile);
}

void PrintZeitsumOMReport(const QString& title, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintZeitsumOMReport(title, preview, layoutFile);
}

void PrintZeitsumPMReport(const QString& title, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintZeitsumPMReport(title, preview, layoutFile);
}

// archive and preview are neighbouring bools, here and in PrintZeitSumPDReport; archive comes
// first.
void PrintZeitsumODReport(const QString& monthText, const QString& filter, const QString& objektNrText,
    const QString& objektName, bool archive, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintZeitsumODReport(
        monthText, filter, objektNrText, objektName, archive, preview, layoutFile);
}

void PrintZeitSumPDReport(const QString& monthText, const QString& filter, const QString& personalNrText,
    const QString& name, bool archive, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintZeitSumPDReport(
        monthText, filter, personalNrText, name, archive, preview, layoutFile);
}

void PrintZeitart01Report(bool preview, const QString& layoutFile)
{
    ReportEntries().PrintZeitart01Report(preview, layoutFile);
}

void PrintKostsumK1Report(const QString& filter, const QString& dateText, const QString& periodText,
    bool preview, const QString& layoutFile)
{
    ReportEntries().PrintKostsumK1Report(filter, dateText, periodText, preview, layoutFile);
}

void PrintKostSumO1Report(const QString& filter, const QString& dateText, const QString& periodText,
    bool preview, const QString& layoutFile)
{
    ReportEntries().PrintKostSumO1Report(filter, dateText, periodText, preview, layoutFile);
}

void PrintRgintervReport(bool preview, const QString& layoutFile)
{
    ReportEntries().PrintRgintervReport(preview, layoutFile);
}

void PrintTagListReport(const QString& dateText, const QString& tourNrText, const QString& staffName,
    bool preview, const QString& layoutFile)
{
    ReportEntries().PrintTagListReport(dateText, tourNrText, staffName, preview, layoutFile);
}

void PrintTaglist02Report(const QString& dateText, const QString& tourNrText, const QString& staffName,
    bool preview, const QString& layoutFile)
{
    ReportEntries().PrintTaglist02Report(dateText, tourNrText, staffName, preview, layoutFile);
}

// The four Termlist functions have the same parameters and differ only in the hook they reach, so
// calling the wrong one is not caught by the compiler.
void PrintTermlist00Report(bool preview, const QString& filter, const QString& heading1,
    const QString& heading2, const QString& layoutFile)
{
    ReportEntries().PrintTermlist00Report(preview, filter, heading1, heading2, layoutFile);
}

void PrintTermlist01Report(bool preview, const QString& filter, const QString& heading1,
    const QString& heading2, const QString& layoutFile)
{
    ReportEntries().PrintTermlist01Report(preview, filter, heading1, heading2, layoutFile);
}

void PrintTermlist02Report(bool preview, const QString& filter, const QString& heading1,
    const QString& heading2, const QString& layoutFile)
{
    ReportEntries().PrintTermlist02Report(preview, filter, heading1, heading2, layoutFile);
}

void PrintTermlist03Report(bool preview, const QString& filter, const QString& heading1,
    const QString& heading2, const QString& layoutFile)
{
    ReportEntries().PrintTermlist03Report(preview, filter, heading1, heading2, layoutFile);
}

void PrintArbeitsschein01Report(bool preview, const QString& filter, const QString& dateText,
    const QString& objectText, const QString& addressText, const QString& layoutFile)
{
    ReportEntries().PrintArbeitsschein01Report(
        preview, filter, dateText, objectText, addressText, layoutFile);
}

// Same parameter list as PrintOpliste01Report, but a separate hook.
void PrintOerListe01Report(bool preview, const QString& filter, const QString& title,
    const QString& rangeText, const QString& layoutFile)
{
    ReportEntries().PrintOerListe01Report(preview, filter, title, rangeText, layoutFile);
}

void PrintOerListe02Report(bool preview, const QString& layoutFile)
{
    ReportEntries().PrintOerListe02Report(preview, layoutFile);
}

// The first text is a filter, unlike in PrintOpliste03Report, which has the same parameter types
// but takes text1 there.
void PrintOerListe03Report(
    bool preview, const QString& filter, const QString& text, const QString& layoutFile)
{
    ReportEntries().PrintOerListe03Report(preview, filter, text, layoutFile);
}

// layoutFile stands before the two bools, and preview is last, so the usual ending of preview and
// layoutFile does not apply.
void PrintUmsatzStatReport(const QString& tableName, const QString& indexName, const QString& numberText,
    const QString& descriptionText, const QString& fromDateText, const QString& toDateText,
    const QString& layoutFile, bool allPositive, bool preview)
{
    ReportEntries().PrintUmsatzStatReport(tableName, indexName, numberText, descriptionText, fromDateText,
        toDateText, layoutFile, allPositive, preview);
}

// Year before month, both unsigned and passed on without a range check: May 2024 is 2024, 5.
void PrintTglMonReport(
    unsigned year, unsigned month, const QString& tableName, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintTglMonReport(year, month, tableName, preview, layoutFile);
}

void PrintMonObjReport(unsigned year, unsigned month, const QString& tourHeading, const QString& tableName,
    bool preview, const QString& layoutFile)
{
    ReportEntries().PrintMonObjReport(year, month, tourHeading, tableName, preview, layoutFile);
}

// Has objectHeading in addition to the parameters of PrintMonObjReport, placed between tourHeading
// and tableName.
void PrintMonTaetigReport(unsigned year, unsigned month, const QString& tourHeading,
    const QString& objectHeading, const QString& tableName, bool preview, const QString& layoutFile)
{
    ReportEntries().PrintMonTaetigReport(
        year, month, tourHeading, objectHeading, tableName, preview, layoutFile);
}

// objektNr comes before copies, both int: 12, 2 passes object 12 with 2 copies, while 2, 12 would
// pass object 2 with 12. The two KBericht functions below take the same order.
void PrintKbericht01Report(int objektNr, int copies, const QString& lineFilter, TDateTime reportDate,
    bool preview, const QString& layoutFile)
{
    ReportEntries().PrintKbericht01Report(objektNr, copies, lineFilter, reportDate, preview, layoutFile);
}

void PrintKBericht02Report(int objektNr, int copies, const QString& lineFilter, TDateTime reportDate,
    bool preview, const QString& layoutFile)
{
    ReportEntries().PrintKBericht02Report(objektNr, copies, lineFilter, reportDate, preview, layoutFile);
}

void PrintKBericht03Report(int objektNr, int copies, const QString& lineFilter, TDateTime reportDate,
    bool preview, const QString& layoutFile)
{
    ReportEntries().PrintKBericht03Report(objektNr, copies, lineFilter, reportDate, preview, layoutFile);
}

// Program-wide texts, empty at the start. They keep what was last written, so values set for one
// print are still there at the next unless they are set again.
QString OpProtoDateFromText;
QString OpProtoDateToText;
QString OpProtoTimeText;
