/*
 * Asks which lists to print and with which forms, and returns the answers through
 * SelectTaglistPrintOptions. The constructor restores the check boxes from the last run, Prepare
 * then brings flags, form numbers and titles into line, and the handlers keep them so while the
 * dialog is open. The caller's variables are written only after OK, but the state of the boxes is
 * saved on Cancel too.
 */
#include "shell/dialogs/SelPrintOpt.h"

#include "core/base/PackedDate.h"
#include "core/startup/Globals.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/window/FormPlacement.h"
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

// First argument of SelectPrintForm: Button1Click passes the one, Button2Click the other.
constexpr int kTaglistFormType = 25000;
constexpr int kWorklistFormType = 35000;

} // namespace

TF_SelPrintOptions::TF_SelPrintOptions(QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, "F_SelPrintOptions", QStringLiteral("Druckoptionen wählen"));
    setMinimumSize(411, 243);
    Label1 = NewNamed<QLabel>("Label1", QStringLiteral("Gewählter Zeitraum: "), this);
    layout->addWidget(Label1);

    auto* grid = new QGridLayout;
    CheckBox1 = NewNamed<QCheckBox>("CheckBox1", QStringLiteral("Tageslisten drucken"), this);
    EdFormTaglist = NewNamed<QLineEdit>("EdFormTaglist", this);
    Button1 = NewNamed<QPushButton>("Button1", QStringLiteral("Formular"), this);
    CheckBox2 = NewNamed<QCheckBox>("CheckBox2", QStringLiteral("Arbeitsberichte drucken"), this);
    EdFormWorklist = NewNamed<QLineEdit>("EdFormWorklist", this);
    Button2 = NewNamed<QPushButton>("Button2", QStringLiteral("Formular"), this);
    CheckBox3 = NewNamed<QCheckBox>("CheckBox3", QStringLiteral("Zusatzformulare drucken"), this);
    for (QLineEdit* e : {EdFormTaglist, EdFormWorklist})
        e->setReadOnly(true);
    // Without this, Enter on a focused form button would open the form choice instead of pressing
    // OK.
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

    // FillOkCancelRow has wired only Cancel, so OK is connected here.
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
    // Comes last: the boxes are registered and their toggled handlers connected by now, so a box
    // that changes here also updates its Print flag.
    FormStorage1->restore();
}

// Defined here because the header only declares FormPlacement, and unique_ptr needs the complete
// type to delete it.
TF_SelPrintOptions::~TF_SelPrintOptions() = default;

// Has to run before exec(). The toggled signal reports changes only, so the current state of the
// boxes is copied once here; later clicks reach the flags through the handlers.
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

// The last two arguments are the dialog's position moved 10 to the right and 40 down, so a dialog
// at 200, 100 passes 210, 140. The returned form replaces FormTaglist and its title at once, but
// the caller gets it only on OK.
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

// QDialog::accept and QDialog::reject both call this, so the save needs no code in the button
// handlers.
void TF_SelPrintOptions::done(int result)
{
    // The check boxes are kept however the window closes.
    FormStorage1->save();
    QDialog::done(result);
}

// The two form numbers go in and come out, while the three flags only come out: the boxes open in
// their stored state, whatever values the caller's flags hold.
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
