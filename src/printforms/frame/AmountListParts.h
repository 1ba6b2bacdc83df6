#pragma once

#include <QString>

#include <span>
#include <vector>

class FormDesigner;
class Report;
class ReportBand;
class ReportElement;
class Table;

// Parts shared by the lists of document headers and open items: columns placed at fixed
// positions with their caption in the column header and their field in the row band, running
// sums of printed amounts and the sum labels that print them.

struct AmountColumn {
    const char* label; // caption in the column header; nullptr for none
    const char* caption;
    const char* text; // data text in the row band
    const char* field;
    double left; // millimetres
    double top; // in both bands; switched-off columns lie below the shown ones
    double width;
    unsigned flags = 0;
};

enum AmountColumnFlags : unsigned {
    acRight = 1,
    acOff = 2, // caption and text switched off
    acDate = 4, // "dd.mm.yyyy"
};

// Captions on header (bold; nullptr: none), data texts of table on rows.
void PlaceAmountColumns(FormDesigner& d, ReportBand* header, ReportBand* rows, Table* table,
    std::span<const AmountColumn> columns, double captionTop = 1);

// The columns of the journals of documents: date, number, customer, object, net, VAT and gross.
std::span<const AmountColumn> DocumentJournalColumns();

// An amount of the rows whose printed values a summary label prints as their sum.
struct PrintedSum {
    const char* amount;
    const char* sum;
};

// The sum labels print the sums of their amounts' printed values, kept in values; every pass of
// the report starts them at 0.
void ConnectPrintedSums(Report& report, std::span<const PrintedSum> sums, std::vector<double>& values);

// The element adds the amount it prints, rounded, to sum.
void AddPrintedAmount(ReportElement* e, double* sum);
// The label prints the rounded sum as money.
void PrintSum(ReportElement* e, const double* sum);
// "dd.mm.yyyy hh:nn Uhr" of now.
QString PrintDateTimeText();
