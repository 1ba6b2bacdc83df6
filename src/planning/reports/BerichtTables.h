#pragma once

#include <QDate>
#include <QString>

// The control-report tables: heads (BerKopf.db) and lines (BerSatz.db), in the working database
// and, with the same fields, in the archive database.

inline const QString kBerKopf = QStringLiteral("BerKopf.db");
inline const QString kBerSatz = QStringLiteral("BerSatz.db");
inline const QString kAblageDB = QStringLiteral("AblageDB");

// States of an execution on a report line.
constexpr int kBerStateSkipped = 2;
constexpr int kBerStateDone = 4;
constexpr int kBerStateArchivePrinted = 5;

// The right of the control reports and of the archived ones.
constexpr int kBerichtFunction = 19;
constexpr int kBerAblageFunction = 46;

// "B_ObjektNr=<nr> AND B_DruckTermin=<dd.mm.yyyy>": the lines of one report.
QString BerichtLineFilter(int objektNr, const QDate& printDate);
// The lines that print: without "ausdrucken" of skipped executions only the done ones (and those
// printed from the archive).
QString BerichtPrintFilter(int objektNr, const QDate& printDate, int unerledigt);

// Form type by report mode: 26000 summarisch, 27000 gezählt, 28000 any other.
int BerichtFormType(int modus);

// Create the archive tables when the archive database lacks them; true when created.
bool CreateAblageBerKopf();
bool CreateAblageBerSatz();
