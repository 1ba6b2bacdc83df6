/*
 * Runs the chart dialogs that derive from it: the constructor builds the chart and the buttons,
 * and EditPattern loads a pattern, waits for the user and reads the marks back. The derived class
 * supplies the translation between pattern and marks.
 */
#include "shell/dialogs/DayChartDialog.h"

#include "shell/dialogs/DayChart.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QTableWidget>
#include <QVBoxLayout>

TDayChartDialog::TDayChartDialog(
    QWidget* parent, const char* name, const QString& title, int rows, int titleColumnWidth)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, name, title);
    Grid = CreateDayChart(this, rows, 24, 24, titleColumnWidth);
    // The dialog takes the size its layout asks for and cannot be resized, which suits a chart of
    // fixed size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Grid);

    AddOkAbortRow(this, layout, btnOK, btnCancel);
    // GridDblClick is pure virtual here; the signal arrives only after construction, when the
    // derived override is in place.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &TDayChartDialog::GridDblClick);
}

bool TDayChartDialog::EditPattern(QString& pattern)
{
    SetPattern(pattern);
    if (exec() != QDialog::Accepted)
        return false;
    pattern = Pattern();
    return true;
}
