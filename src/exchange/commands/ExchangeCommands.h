#pragma once

#include <QString>

#include <functional>

// The import and export commands of the main window's menu "Import/Export".

// The dialogs the commands open; tests replace them.
struct ExchangeDialogHooks {
    // The chosen file, empty when cancelled.
    std::function<QString(const QString& proposed)> chooseFile;
    // The chosen folder, empty when cancelled.
    std::function<QString(const QString& start)> chooseFolder;
    // True on OK with month and year replaced.
    std::function<bool(int& month, int& year, const QString& label)> selectMonthYear;
    // The chosen variant of the form type, 0 when none.
    std::function<int(int formType, int left, int top)> selectPrintForm;
};
ExchangeDialogHooks& ExchangeDialogs();

// The two invoice exports to accounting programs.
enum class InvoiceExportKind { Khk, Lexware };
// The export of the month after its choice: scratch table, journal, export run, the question
// whether the invoices count as exported. False when nothing was exported.
bool RunInvoiceExport(InvoiceExportKind kind, int month, int year);

// Registers every handler of the menu "Import/Export".
void RegisterExchangeCommands();
