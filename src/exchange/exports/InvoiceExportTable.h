#pragma once

#include <QDate>
#include <QString>

// The scratch table of an invoice export to an accounting program: one row per outgoing
// document of the month that is not yet exported, amounts as booked (X_) and signed (Y_: credit
// notes and incoming invoices negative). Its name is this session's own.
class InvoiceExportTable
{
public:
    InvoiceExportTable(); // creates the table in the working database
    ~InvoiceExportTable(); // drops it
    InvoiceExportTable(const InvoiceExportTable&) = delete;
    InvoiceExportTable& operator=(const InvoiceExportTable&) = delete;

    QString name() const { return name_; }

private:
    QString name_;
};

// Fills the table from the outgoing-document list: every row not yet exported whose print date
// lies in from..to, or that has no print date, gets a row and R_Selected set; every other row
// gets R_Selected cleared. One transaction; returns the number of rows added.
int FillInvoiceExportTable(const QString& tableName, const QDate& from, const QDate& to);

// After the export: every selected row loses its mark and, when markExported, is marked as
// exported. One transaction.
void FinishInvoiceExport(bool markExported);
