/*
 * Lets the user pick one of three text alignments. The alignment number is the id of the radio
 * button in the button group, so setting and reading need no translation table. A caller sets the
 * current value, shows the dialog and reads the choice back when ShowAt() returns true.
 */
#include "printforms/editor/AlignDialog.h"

#include "platform/ui/desktop/NewNamed.h"
#include "printforms/editor/LayoutDialogs.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TAlignDialog::TAlignDialog(QWidget* parent)
    : QDialog(parent)
{
    PrepareLayoutDialog(this, QStringLiteral("AlignDialog"), QStringLiteral("Ausrichtung"), QSize(165, 148));
    auto* layout = new QVBoxLayout(this);
    RadioGroup1 = NewNamed<QGroupBox>("RadioGroup1", QStringLiteral("Textausrichtung"), this);
    RadioButtons = new QButtonGroup(this);
    auto* radios = new QVBoxLayout(RadioGroup1);
    const QString names[]
        = {QStringLiteral("Linksbündig"), QStringLiteral("Rechtsbündig"), QStringLiteral("Zentriert")};
    // The index becomes the button id and so the alignment value; the order of the names must
    // stay.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(names[i], RadioGroup1);
        b->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        RadioButtons->addButton(b, i);
        radios->addWidget(b);
    }
    layout->addWidget(RadioGroup1);
    AddOkCancelRow(this, layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

bool TAlignDialog::ShowAt(int left, int top)
{
    return ExecLayoutDialogAt(this, left, top, OKBtn);
}

void TAlignDialog::SetAlignment(int alignment)
{
    // A number outside 0 to 2 has no button and leaves the selection as it was.
    if (QAbstractButton* b = RadioButtons->button(alignment))
        b->setChecked(true);
}

void TAlignDialog::GetAlignment(int& alignment) const
{
    // Gives -1 when no button is checked, as in a new dialog before SetAlignment().
    alignment = RadioButtons->checkedId();
}
