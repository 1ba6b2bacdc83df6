#include "shell/dialogs/SelPrintOpt.h"

#include "core/base/PackedDate.h"
#include "core/startup/Globals.h"
#include "platform/ui/FormPlacement.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/dialogs/OkCancelRow.h"
#include "shell/main/PrintFormChoiceHooks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

constexpr int kTaglistFormType = 25000;
constexpr int kWorklistFormType = 35000;

} // namespace

TF_SelPrintOptions::TF_SelPrintOptions(QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, "F_SelPrintOptions", QStringLiteral("Druckoptionen wählen"));
    setMinimumSize(411, 243);
    Label1 = new QLabel(QStringLiteral("Gewählter Zeitraum: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);

    auto* grid = new QGridLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("Tageslisten drucken"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    EdFormTaglist = new QLineEdit(this);
    EdFormTaglist->setObjectName(QStringLiteral("EdFormTaglist"));
    Button1 = new QPushButton(QStringLiteral("Formular"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Arbeitsberichte drucken"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    EdFormWorklist = new QLineEdit(this);
    EdFormWorklist->setObjectName(QStringLiteral("EdFormWorklist"));
    Button2 = new QPushButton(QStringLiteral("Formular"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    CheckBox3 = new QCheckBox(QStringLiteral("Zusatzformulare drucken"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    for (QLineEdit* e : {EdFormTaglist, EdFormWorklist})
        e->setReadOnly(true);
    for (QPushButton* b : {Button1, Button2})
        b->setAutoDefault(false);
    grid->addWidget(CheckBox1, 0, 0, 1, 2);
    grid->addWidget(EdFormTaglist, 1, 0);
    grid->addWidget(Button1, 1, 1);
    grid->addWidget(CheckBox2, 2, 0, 1, 2);
    grid->addWidget(EdFormWorklist, 3, 0);
    grid->addWidget(Button2, 3, 1);
    grid->addWidget(CheckBox3, 4, 0, 1, 2);
    layout->addLayout(grid);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    FillOkCancelRow(this, buttons, btnOK, btnCancel,
        {.okName = "btnOK",
            .cancelName = "btnCancel",
            .placement = OkCancelLook::Apart,
            .okText = QStringLiteral("&OK"),
            .cancelText = QStringLiteral("&Abbrechen")});
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &TF_SelPrintOptions::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_SelPrintOptions::Button2Click);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { PrintTaglist = on; });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { PrintWorklist = on; });
    connect(CheckBox3, &QCheckBox::toggled, this, [this](bool on) { PrintExtra = on; });

    FormStorage1
        = std::make_unique<FormPlacement>(QStringLiteral("VRPlan03.ini"), QStringLiteral("SelPrintOpt"));
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3})
        FormStorage1->storeProperty(box, QStringLiteral("Checked"));
    FormStorage1->restore();
}

TF_SelPrintOptions::~TF_SelPrintOptions() = default;

void TF_SelPrintOptions::Prepare(int formTaglist, int formWorklist)
{
    PrintTaglist = CheckBox1->isChecked();
    PrintWorklist = CheckBox2->isChecked();
    PrintExtra = CheckBox3->isChecked();
    FormTaglist = formTaglist;
    FormWorklist = formWorklist;
    EdFormTaglist->setText(PrintFormChoice().GetPrintFormTitle(FormTaglist));
    EdFormWorklist->setText(PrintFormChoice().GetPrintFormTitle(FormWorklist));
}

void TF_SelPrintOptions::Button1Click()
{
    FormTaglist = PrintFormChoice().SelectPrintForm(kTaglistFormType, 0, x() + 10, y() + 40);
    EdFormTaglist->setText(PrintFormChoice().GetPrintFormTitle(FormTaglist));
}

void TF_SelPrintOptions::Button2Click()
{
    FormWorklist = PrintFormChoice().SelectPrintForm(kWorklistFormType, 0, x() + 10, y() + 40);
    EdFormWorklist->setText(PrintFormChoice().GetPrintFormTitle(FormWorklist));
}

void TF_SelPrintOptions::done(int result)
{
    // The check boxes are kept however the window closes.
    FormStorage1->save();
    QDialog::done(result);
}

bool SelectTaglistPrintOptions(int& formTaglist, int& formWorklist, bool& printTaglist, TDateTime from,
    TDateTime to, bool& printWorklist, bool& printExtra)
{
    auto dlg = std::make_unique<TF_SelPrintOptions>();
    dlg->Label1->setText(QStringLiteral("Gewählter Zeitraum: ") + PackedDateToStr(DateToPacked(from))
        + QStringLiteral(" - ") + PackedDateToStr(DateToPacked(to)));
    dlg->Prepare(formTaglist, formWorklist);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    formTaglist = dlg->FormTaglist;
    formWorklist = dlg->FormWorklist;
    printTaglist = dlg->PrintTaglist;
    printWorklist = dlg->PrintWorklist;
    printExtra = dlg->PrintExtra;
    return true;
}
