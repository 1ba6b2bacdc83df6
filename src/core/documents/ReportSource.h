#pragma once

#include <QString>

// Where the document reports read their header and line tables. A window sets these before it
// prints a document; the archive viewers point the reports to the archive database while they
// are shown.

// "TuloDB" (working database) or "AblageDB" (archive).
extern QString ReportDatabaseName;

// The tables of the invoice and incoming-invoice reports.
enum TReportSourceKind : unsigned char {
    ReportSourceDocuments = 0, // invoices (working or archive tables)
    ReportSourceOpenItems = 1, // open items or open payables
    ReportSourceTemplates = 2, // recurring-invoice templates
};
extern unsigned char ReportSourceKind;
