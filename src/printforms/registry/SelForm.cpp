/*
 * Lets the user pick a print-form variant from the registry and returns its QF_ID. A call first
 * brings the stored selection groups up to date, then shows the rows of one group in a grid, and
 * reads the id from the row the cursor stands on. The grid and Choose share the table forms_, so
 * moving in the grid moves the cursor that decides the result.
 */
#include "printforms/registry/SelForm.h"

#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "platform/db/table/Table.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/window/WindowFrame.h"
#include "printforms/registry/PrintFormTypes.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Every user variant gets the group of its type before a choice is offered.
void RefreshSelectGroups()
{
    Table forms(QStringLiteral("TuloDB"), QStringLiteral("QrFrmDef.DB"));
    forms.open();
    for (forms.first(); !forms.eof(); forms.next()) {
        // Rows with Q_Protect set are left alone; the registry import writes false there, so its
        // rows do get a group.
        if (FieldAsBoolDef(&forms, QStringLiteral("Q_Protect"), false))
            continue;
        const int group = PrintFormSelectGroup(FieldAsIntDef(&forms, QStringLiteral("Q_FormType"), 0));
        Field* field = forms.fieldByName(QStringLiteral("Q_SelectGroup"));
        // Only a missing or different group is written, which spares an edit and post for rows
        // already right. Null is tested apart so that a row whose group works out as 0 still gets
        // its value stored. Type 22100 gets group 22000.
        if (!field->isNull() && field->asInteger() == group)
            continue;
        forms.edit();
        field->setAsInteger(group);
        forms.post();
    }
}

} // namespace

TF_SelForm::TF_SelForm(QWidget* parent)
    : QDialog(parent)
    , forms_(new Table(QStringLiteral("TuloDB"), QStringLiteral("QrFrmDef.DB"), this))
    , source_(new DataSource(forms_, this))
{
    setObjectName(QStringLiteral("F_SelForm"));
    setWindowTitle(QStringLiteral("Druckformular-Auswahl"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    resize(640, 338);

    auto* layout = new QVBoxLayout(this);
    GridForm = NewNamed<DbGrid>("GridForm", this);
    GridForm->setReadOnly(true);
    GridForm->setRowSelect(true);
    GridForm->setMinimumHeight(80);
    GridForm->setFixedHeight(240);
    QFont titleFont(QStringLiteral("Arial"), 8);
    titleFont.setBold(true);
    GridForm->horizontalHeader()->setFont(titleFont);
    GridForm->setDataSource(source_);
    GridForm->setColumns({{QStringLiteral("QF_ID"), QStringLiteral("ID"), 60},
        {QStringLiteral("Q_Filename"), QStringLiteral("Dateiname"), 201},
        {QStringLiteral("Q_Comment"), QStringLiteral("Beschreibung"), 337}});
    layout->addWidget(GridForm, 1);
    AddOkCancelRow(this, layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(GridForm, &DbGrid::dblClick, this, &QDialog::accept);
}

TF_SelForm::~TF_SelForm() = default;

int TF_SelForm::Choose(int group, int current, int left, int top)
{
    // Read-only mode and filter are set while the table is closed; Choose closes it again at the
    // end, so this also holds for a second call.
    forms_->setReadOnly(true);
    forms_->setFilter(QStringLiteral("Q_SelectGroup=") + QString::number(group));
    forms_->setFiltered(true);
    forms_->open();
    // A current id outside the group is not found under the filter; the first row is then
    // preselected.
    if (!forms_->locate(QStringLiteral("QF_ID"), current))
        forms_->first();
    WindowFrame::placeFrame(*this, QPoint(left, top));
    GridForm->setFocus();
    const bool ok = exec() == QDialog::Accepted;
    int chosen = 0;
    // Confirming an empty list gives 0, the same result as cancelling. The id has to be read
    // before the table is closed.
    if (ok && !forms_->isEmpty()) {
        Field* id = forms_->fieldByName(QStringLiteral("QF_ID"));
        chosen = id->isNull() ? 0 : id->asInteger();
    }
    forms_->close();
    return chosen;
}

int ExecuteSelFormDialog(int formType, int current, int left, int top)
{
    AutoRefreshGuard noRefresh;
    TF_SelForm dialog;
    // The dialog object exists already, but its table is opened only in Choose, so the filter
    // there works on the groups written here.
    RefreshSelectGroups();
    return dialog.Choose(PrintFormSelectGroup(formType), current, left, top);
}

int SelectPrintForm(int formType, int current, int left, int top)
{
    AutoRefreshGuard noRefresh;
    return ExecuteSelFormDialog(formType, current, left, top);
}
