/*
 * Lists the billing calendars and opens the period editor or the printed list. The menu action
 * checks the user's right and calls ShowRechintForm, which opens the table of calendar heads, runs
 * the dialog and closes the table again. Navigator and grid share one data source, so they move
 * together, and the edit button works on the head record that is current at that moment.
 */
#include "accounts/billing/Rechint.h"

#include "accounts/billing/DefRg.h"
#include "core/base/CommonWindow.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"
#include "shell/main/MenuRegistry.h"

#include <QBoxLayout>
#include <QPushButton>

namespace
{

constexpr TRightFunction kRechintRight = 33;
constexpr int kRechintFormType = 64000;

} // namespace

TF_Rechint::TF_Rechint(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Rechint"));
    setWindowTitle(QStringLiteral("Rechnungsintervalle"));
    TDataModule1& dm = *DataModule1;

    DBNavigator = NewNamed<DbNavigator>("DBNavigator", this);
    DBNavigator->setDataSource(dm.DsDefYearH);
    DBNavigator->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
        DbNavigator::Last, DbNavigator::Insert, DbNavigator::Delete, DbNavigator::Post, DbNavigator::Cancel});

    GridRechint = NewNamed<DbGrid>("GridRechint", this);
    GridRechint->setDataSource(dm.DsDefYearH);
    // Read-only, because the period rows carry this number in their Def field: a changed one would
    // cut them off from their head.
    DbGridColumn nr{QStringLiteral("I_DefNo"), QStringLiteral("Nr"), 50};
    nr.readOnly = true;
    GridRechint->setColumns({nr, {QStringLiteral("I_Comment"), QStringLiteral("Beschreibung"), 280}});

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnEdit = button("btnEdit", QStringLiteral("Bearbeiten"));
    btnPrint = button("btnPrint", QStringLiteral("Dr&uck"));
    btnPreview = button("btnPreview", QStringLiteral("Vorsc&hau"));
    btnClose = button("btnClose", QStringLiteral("&Schließen"));
    // Without the report entry there is nothing to print with.
    const bool canPrint = ReportEntries().PrintRgintervReport.isSet();
    btnPrint->setEnabled(canPrint);
    btnPreview->setEnabled(canPrint);
    connect(btnEdit, &QPushButton::clicked, this, &TF_Rechint::btnEditClick);
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintList(false); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { PrintList(true); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {btnEdit, btnPrint, btnPreview})
        side->addWidget(b);
    side->addStretch(1);
    side->addWidget(btnClose);
    auto* body = new QHBoxLayout;
    body->addWidget(GridRechint, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBNavigator);
    layout->addLayout(body, 1);
    resize(520, 360);
}

void TF_Rechint::btnEditClick()
{
    Table* heads = DataModule1->TabDefYearH;
    // Without a current head there is no calendar number to edit, so with an empty list the button
    // only gives the focus back to the grid.
    if (heads->isActive() && !heads->isEmpty()) {
        // The editor reads the stored head: a name typed in the grid goes in first.
        if (RunDbAction([heads] { heads->checkBrowseMode(); }))
            EditRechnungstermine(RowValue::Int(heads, "I_DefNo"), RowValue::Str(heads, "I_Comment"));
    }
    GridRechint->setFocus();
}

void TF_Rechint::PrintList(bool preview)
{
    const int id = SelectPrintForm(kRechintFormType, 0, x() + 100, y() + 140);
    // An id outside the family of kRechintFormType leaves no form to print with, so the method
    // ends before the report is called.
    if (!SameFormFamily(id, kRechintFormType))
        return;
    PrintRgintervReport(preview, PrintFormPath(id));
}

void ShowRechintForm()
{
    Table* heads = DataModule1->TabDefYearH;
    TF_Rechint form(FindMainForm());
    // The dialog is built by now but not shown: when the table can't be opened, the function ends
    // without running it.
    if (!RunDbAction([heads] { heads->open(); }))
        return;
    form.exec();
    // A name still being typed when the dialog closes is settled first; only then is the table
    // closed.
    RunDbAction([heads] {
        heads->checkBrowseMode();
        heads->close();
    });
}

void RegisterRechintMenuActions()
{
    // The right is asked at each click, not at registration, and before the table of heads is
    // opened.
    RegisterMenuAction(QStringLiteral("Rechnungstermine1Click"), [] {
        if (!CheckFunctionRight(kRechintRight))
            return;
        ShowRechintForm();
    });
}
