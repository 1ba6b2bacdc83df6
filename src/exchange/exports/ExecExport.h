#pragma once

#include "exchange/ExecDialog.h"

#include <QString>

class Table;

// The progress window of an export run.
class TF_ExecExport : public ExecDialog
{
    Q_OBJECT
public:
    explicit TF_ExecExport(QWidget* parent = nullptr);
};

// Exports the table's records by the definition into the data file (both names in the client's
// import/export folder) with the progress window at left/top (where not 0). True when the run
// ended normally.
bool RunExport(Table* table, const QString& title, const QString& definitionName, int top, int left,
    const QString& filter, const QString& dataName);
