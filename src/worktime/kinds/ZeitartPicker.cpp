/*
 * Lets the user pick one row of Zeitart.DB in a modal list and returns its number. The table, the
 * dialog and the data source all live on the stack of the one function, so their order of
 * declaration and the explicit delete of the grid matter.
 */
#include "worktime/kinds/ZeitartPicker.h"

#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

int ChooseZeitart(int current, QWidget* parent)
{
    Table kinds(kTuloDB, QStringLiteral("Zeitart.DB"));
    kinds.setReadOnly(true);
    kinds.open();
    // The result is not checked: a number without a row, such as 0 for no kind yet, still opens
    // the list.
    kinds.locate(QStringLiteral("ZA_Type"), current);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("F_SelectZeitart"));
    dialog.setWindowTitle(QStringLiteral("Zeitart auswählen"));
    auto* layout = new QVBoxLayout(&dialog);
    DataSource source(&kinds);
    auto* grid = NewNamed<DbGrid>("GridZeitart", &dialog);
    grid->setDataSource(&source);
    grid->setColumns({{QStringLiteral("ZA_Type"), QStringLiteral("Typ"), 40},
        {QStringLiteral("ZA_Kurztext"), QStringLiteral("Kurztext"), 100},
        {QStringLiteral("ZA_Langtext"), QStringLiteral("Langtext"), 170}});
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    layout->addWidget(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A double click on the grid counts as OK.
    QObject::connect(grid, &DbGrid::dblClick, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(360, 300);
    // The grid moves the cursor of kinds, so the current row after OK is the chosen one. OK on an
    // empty table gives 0, like a cancel.
    const int chosen
        = dialog.exec() == QDialog::Accepted && !kinds.isEmpty() ? RowValue::Int(kinds, "ZA_Type") : 0;
    // The source was declared after the dialog and is therefore destroyed before it. The grid, a
    // child of the dialog, would outlive its source if it were not deleted here.
    delete grid;
    return chosen;
}
