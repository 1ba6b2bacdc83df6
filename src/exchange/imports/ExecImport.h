#pragma once

#include "exchange/ExecDialog.h"

#include <QString>

class Table;

// The progress window of an import run.
class TF_ExecImport : public ExecDialog
{
    Q_OBJECT
public:
    explicit TF_ExecImport(QWidget* parent = nullptr);
};

// Imports the data file into the table by the definition (both names in the client's
// import/export folder) with the progress window; the data module is in import mode meanwhile.
void RunImport(Table* table, const QString& title, const QString& definitionName, const QString& indexField,
    const QString& dataName);
