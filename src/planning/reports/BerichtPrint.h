#pragma once

#include <QDate>
#include <QString>

// Printing control reports from the working or the archive tables.

// Prints one report on its form (by the object's mode) with the variant's layout file; "" prints
// the form's built-in layout. The lines printed follow the object's rule for skipped executions.
void PrintBerichtReport(const QString& databaseName, int objektNr, const QDate& printDate, int copies,
    bool preview, const QString& layoutFile);

// The variant a report prints with: the object's chosen one when it exists, else the default of
// the mode's type; 0 when neither exists.
int BerichtPrintVariant(int objektNr);

// Prints every marked head (B_Selected) of the database in print-date order, the object's copies
// each. Heads whose object is gone, and in the working tables heads without a variant, are passed
// over and stay marked. Printed heads count one print more and are unmarked when clearMarks is set.
// From the archive every line of a printed report takes state 5 and the head is always unmarked.
// Returns the number of printed heads.
int PrintMarkedBerichte(const QString& databaseName, bool clearMarks);
