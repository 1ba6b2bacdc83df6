#pragma once

#include <QDate>
#include <QString>

// What a print run of day lists prints: the variants of the day list (25000) and of the work
// reports (35000), which of the three papers, and whether to a preview.
struct TaglistPrintChoice {
    int taglistForm = 0;
    int worklistForm = 0;
    bool taglist = true;
    bool worklist = true;
    bool functions = true;
    bool preview = false;
};

// The chosen papers of one tour day.
void PrintTourDay(const TaglistPrintChoice& choice, int tourNr, const QDate& date, const QString& staffName);
// Every tour day of the period in date and tour order.
void PrintTaglistPeriod(const TaglistPrintChoice& choice, const QDate& from, const QDate& to);
// The special functions of a tour day: the form views, then one reminder list; modal shows them,
// otherwise they are printed.
void RunTglFunctions(int tourNr, bool modal, const QDate& date);
// With printing, the appointment's delivery note takes today as print and delivery date. Its
// variant (R_PrintFormNo); 0 when it has none or the note does not exist.
int MarkLieferscheinPrinted(int lsId, bool printing);
