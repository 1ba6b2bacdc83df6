#pragma once

#include <QString>

class QWidget;
class Table;

// Printing of incoming invoices (form type 57000) and of their list (form type 81000), shared by
// the working list and the archive viewer.

constexpr int kERFormType = 57000;
constexpr int kERListFormType = 81000;

// The variant of the current invoice: its R_PrintFormNo when that is one of form type 57000,
// else the user's choice placed at the control, stored in R_PrintFormNo when asked; 0 when none
// of that type was chosen.
int ERPrintVariant(QWidget* at, Table& header, bool storeChoice);
// Previews or prints the current invoice by its R_ID with its variant's layout file.
void PrintCurrentER(QWidget* at, Table& header, bool preview, bool storeChoice);
// The list of the header table in its current order, titled as given, as a preview.
void PrintERList(QWidget* at, const Table& header, const QString& title, const QString& databaseName);
