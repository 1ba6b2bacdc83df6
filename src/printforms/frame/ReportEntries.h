#pragma once

#include "core/base/DateValue.h"
#include "core/base/Hook.h"

#include <QString>

// The entries of the report forms that come with later modules, with their arguments in the order
// of their forms. Until a module assigns its form's hook, an entry refuses with "Funktion nicht
// verfügbar: <entry>" and prints nothing.

struct ReportEntryHooks {
    VERIMO_HOOK(void(int, bool, bool, const QString&),
        PrintGutschriftReport); // credit note (14000); the flag has no effect
    VERIMO_HOOK(void(int, bool, const QString&), PrintAngebotReport); // quotation (12000)
    VERIMO_HOOK(void(int, bool, const QString&), PrintAngebot2Report); // quotation's cover letter (11000)
    VERIMO_HOOK(void(int, bool, const QString&), PrintAuftragReport); // order (13000)
    VERIMO_HOOK(void(int, bool, const QString&), PrintLieferscheinReport); // delivery note (40000)
    VERIMO_HOOK(void(int, const QString&, const QString&, bool, const QString&),
        PrintKalk01Report); // calculation sheet (39000)
    VERIMO_HOOK(void(int, const QString&, const QString&, bool, const QString&),
        PrintKalk02Report); // bill of quantities (39500)
    VERIMO_HOOK(void(int, bool, const QString&), PrintEinrech01Report); // incoming invoice (57000)
    VERIMO_HOOK(void(const QString&, bool, const QString&),
        PrintMahnungReport); // dunning letters of a temporary table (50000)
    VERIMO_HOOK(void(bool, const QString&, const QString&), PrintRechplan1Report); // invoice plan (74000)
    VERIMO_HOOK(void(int, bool, const QString&), PrintBestellReport); // purchase order (76000)
    VERIMO_HOOK(void(bool, const QString&, const QString&), PrintAnschreibReport); // serial letter (80000)
    VERIMO_HOOK(void(const QString&, const QString&, const QString&, bool, const QString&),
        PrintOpProtoReport); // outgoing-invoice journal (37000)
    VERIMO_HOOK(void(bool, const QString&, const QString&, const QString&, const QString&, const QString&),
        PrintFaktList01Report); // billing list (81000)
    VERIMO_HOOK(void(bool, const QString&, const QString&, const QString&, const QString&),
        PrintOpliste01Report); // open-item list (66000); the filter text is not used
    VERIMO_HOOK(
        void(bool, const QString&), PrintOpliste02Report); // payments of the current open item (67000)
    VERIMO_HOOK(void(bool, const QString&, const QString&, const QString&),
        PrintOpliste03Report); // open-item statement per customer (68000)
    VERIMO_HOOK(void(bool, const QString&, const QString&, const QString&),
        PrintOpliste04Report); // open-item statement per object (69000)
    VERIMO_HOOK(void(const QString&, bool, const QString&),
        PrintZeitsumOMReport); // monthly working times per object (60000)
    VERIMO_HOOK(void(const QString&, bool, const QString&),
        PrintZeitsumPMReport); // monthly working times per employee (62000)
    VERIMO_HOOK(
        void(const QString&, const QString&, const QString&, const QString&, bool, bool, const QString&),
        PrintZeitsumODReport); // time records of one object (61000)
    VERIMO_HOOK(
        void(const QString&, const QString&, const QString&, const QString&, bool, bool, const QString&),
        PrintZeitSumPDReport); // time records of one employee (63000)
    VERIMO_HOOK(void(bool, const QString&), PrintZeitart01Report); // time kinds (65000)
    VERIMO_HOOK(void(const QString&, const QString&, const QString&, bool, const QString&),
        PrintKostsumK1Report); // costs per cost type (58000)
    VERIMO_HOOK(void(const QString&, const QString&, const QString&, bool, const QString&),
        PrintKostSumO1Report); // costs per object (59000)
    VERIMO_HOOK(void(bool, const QString&), PrintRgintervReport); // billing calendars
    VERIMO_HOOK(void(const QString&, const QString&, const QString&, bool, const QString&),
        PrintTagListReport); // day list of a tour (25000)
    VERIMO_HOOK(void(const QString&, const QString&, const QString&, bool, const QString&),
        PrintTaglist02Report); // work reports of a tour (35000)
    VERIMO_HOOK(void(bool, const QString&, const QString&, const QString&, const QString&),
        PrintTermlist00Report); // appointments, whole list (31000)
    VERIMO_HOOK(void(bool, const QString&, const QString&, const QString&, const QString&),
        PrintTermlist01Report); // appointments of a day (32000)
    VERIMO_HOOK(void(bool, const QString&, const QString&, const QString&, const QString&),
        PrintTermlist02Report); // appointments of an object (33000)
    VERIMO_HOOK(void(bool, const QString&, const QString&, const QString&, const QString&),
        PrintTermlist03Report); // one day of an object (34000)
    VERIMO_HOOK(void(bool, const QString&, const QString&, const QString&, const QString&, const QString&),
        PrintArbeitsschein01Report); // work sheets (41000)
    VERIMO_HOOK(void(bool, const QString&, const QString&, const QString&, const QString&),
        PrintOerListe01Report); // open payables (42000)
    VERIMO_HOOK(
        void(bool, const QString&), PrintOerListe02Report); // payments of the current open payable (43000)
    VERIMO_HOOK(void(bool, const QString&, const QString&, const QString&),
        PrintOerListe03Report); // supplier account statement (44000)
    VERIMO_HOOK(void(const QString&, const QString&, const QString&, const QString&, const QString&,
                    const QString&, const QString&, bool, bool),
        PrintUmsatzStatReport); // turnover statistics
    VERIMO_HOOK(void(unsigned, unsigned, const QString&, bool, const QString&),
        PrintTglMonReport); // monthly tour list
    VERIMO_HOOK(void(unsigned, unsigned, const QString&, const QString&, bool, const QString&),
        PrintMonObjReport); // monthly object list
    VERIMO_HOOK(
        void(unsigned, unsigned, const QString&, const QString&, const QString&, bool, const QString&),
        PrintMonTaetigReport); // monthly service list
    VERIMO_HOOK(void(int, int, const QString&, TDateTime, bool, const QString&),
        PrintKbericht01Report); // control report, summary (26000)
    VERIMO_HOOK(void(int, int, const QString&, TDateTime, bool, const QString&),
        PrintKBericht02Report); // control report, counted (27000)
    VERIMO_HOOK(void(int, int, const QString&, TDateTime, bool, const QString&),
        PrintKBericht03Report); // control report, complete (28000)
};
ReportEntryHooks& ReportEntries();

void PrintGutschriftReport(int rId, bool flag, bool preview, const QString& layoutFile);
void PrintAngebotReport(int rId, bool preview, const QString& layoutFile);
void PrintAngebot2Report(int rId, bool preview, const QString& layoutFile);
void PrintAuftragReport(int rId, bool preview, const QString& layoutFile);
void PrintLieferscheinReport(int rId, bool preview, const QString& layoutFile);
void PrintKalk01Report(
    int rId, const QString& title, const QString& numberText, bool preview, const QString& layoutFile);
void PrintKalk02Report(
    int rId, const QString& title, const QString& numberText, bool preview, const QString& layoutFile);
void PrintEinrech01Report(int rId, bool preview, const QString& layoutFile);
void PrintMahnungReport(const QString& tableName, bool preview, const QString& layoutFile);
void PrintRechplan1Report(bool preview, const QString& periodText, const QString& layoutFile);
void PrintBestellReport(int rId, bool preview, const QString& layoutFile);
void PrintAnschreibReport(bool preview, const QString& bodyFile, const QString& layoutFile);
void PrintOpProtoReport(const QString& title, const QString& indexName, const QString& filter, bool preview,
    const QString& layoutFile);
void PrintFaktList01Report(bool preview, const QString& titleSuffix, const QString& layoutFile,
    const QString& indexName, const QString& tableName, const QString& databaseName);
void PrintOpliste01Report(bool preview, const QString& filter, const QString& title, const QString& rangeText,
    const QString& layoutFile);
void PrintOpliste02Report(bool preview, const QString& layoutFile);
void PrintOpliste03Report(
    bool preview, const QString& text1, const QString& text2, const QString& layoutFile);
void PrintOpliste04Report(
    bool preview, const QString& text1, const QString& text2, const QString& layoutFile);
void PrintZeitsumOMReport(const QString& title, bool preview, const QString& layoutFile);
void PrintZeitsumPMReport(const QString& title, bool preview, const QString& layoutFile);
void PrintZeitsumODReport(const QString& monthText, const QString& filter, const QString& objektNrText,
    const QString& objektName, bool archive, bool preview, const QString& layoutFile);
void PrintZeitSumPDReport(const QString& monthText, const QString& filter, const QString& personalNrText,
    const QString& name, bool archive, bool preview, const QString& layoutFile);
void PrintZeitart01Report(bool preview, const QString& layoutFile);
void PrintKostsumK1Report(const QString& filter, const QString& dateText, const QString& periodText,
    bool preview, const QString& layoutFile);
void PrintKostSumO1Report(const QString& filter, const QString& dateText, const QString& periodText,
    bool preview, const QString& layoutFile);
void PrintRgintervReport(bool preview, const QString& layoutFile);
void PrintTagListReport(const QString& dateText, const QString& tourNrText, const QString& staffName,
    bool preview, const QString& layoutFile);
void PrintTaglist02Report(const QString& dateText, const QString& tourNrText, const QString& staffName,
    bool preview, const QString& layoutFile);
void PrintTermlist00Report(bool preview, const QString& filter, const QString& heading1,
    const QString& heading2, const QString& layoutFile);
void PrintTermlist01Report(bool preview, const QString& filter, const QString& heading1,
    const QString& heading2, const QString& layoutFile);
void PrintTermlist02Report(bool preview, const QString& filter, const QString& heading1,
    const QString& heading2, const QString& layoutFile);
void PrintTermlist03Report(bool preview, const QString& filter, const QString& heading1,
    const QString& heading2, const QString& layoutFile);
void PrintArbeitsschein01Report(bool preview, const QString& filter, const QString& dateText,
    const QString& objectText, const QString& addressText, const QString& layoutFile);
void PrintOerListe01Report(bool preview, const QString& filter, const QString& title,
    const QString& rangeText, const QString& layoutFile);
void PrintOerListe02Report(bool preview, const QString& layoutFile);
void PrintOerListe03Report(
    bool preview, const QString& filter, const QString& text, const QString& layoutFile);
void PrintUmsatzStatReport(const QString& tableName, const QString& indexName, const QString& numberText,
    const QString& descriptionText, const QString& fromDateText, const QString& toDateText,
    const QString& layoutFile, bool allPositive, bool preview);
void PrintTglMonReport(
    unsigned year, unsigned month, const QString& tableName, bool preview, const QString& layoutFile);
void PrintMonObjReport(unsigned year, unsigned month, const QString& tourHeading, const QString& tableName,
    bool preview, const QString& layoutFile);
void PrintMonTaetigReport(unsigned year, unsigned month, const QString& tourHeading,
    const QString& objectHeading, const QString& tableName, bool preview, const QString& layoutFile);
void PrintKbericht01Report(int objektNr, int copies, const QString& lineFilter, TDateTime reportDate,
    bool preview, const QString& layoutFile);
void PrintKBericht02Report(int objektNr, int copies, const QString& lineFilter, TDateTime reportDate,
    bool preview, const QString& layoutFile);
void PrintKBericht03Report(int objektNr, int copies, const QString& lineFilter, TDateTime reportDate,
    bool preview, const QString& layoutFile);

// The title texts of the outgoing-invoice journal, set by the windows that print it: first and
// last day of the range ("dd.mm.yyyy") and the time of the transfer.
extern QString OpProtoDateFromText;
extern QString OpProtoDateToText;
extern QString OpProtoTimeText;
