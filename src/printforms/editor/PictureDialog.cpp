/*
 * Edits two independent picture flags, stretch and centre. The caller sets them, shows the dialog
 * and reads them back after OK; no picture is touched here.
 */
#include "printforms/editor/PictureDialog.h"

#include "platform/ui/desktop/NewNamed.h"
#include "printforms/editor/LayoutDialogs.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

TPictureDialog::TPictureDialog(QWidget* parent)
    : QDialog(parent)
{
    PrepareLayoutDialog(
        this, QStringLiteral("PictureDialog"), QStringLiteral("Bild formatieren"), QSize(167, 115));
    auto* layout = new QVBoxLayout(this);
    CheckBoxStretch = NewNamed<QCheckBox>("CheckBoxStretch", QStringLiteral("Bildgröße anpassen"), this);
    CheckBoxCenter = NewNamed<QCheckBox>("CheckBoxCenter", QStringLiteral("Bild zentrieren"), this);
    layout->addWidget(CheckBoxStretch);
    layout->addWidget(CheckBoxCenter);
    AddOkCancelRow(this, layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

bool TPictureDialog::ShowAt(int left, int top)
{
    return ExecLayoutDialogAt(this, left, top, OKBtn);
}

// Centre comes first here although the stretch box stands first in the dialog; both are bool, so a
// swap would go unnoticed by the compiler.
void TPictureDialog::SetPictureOptions(bool center, bool stretch)
{
    CheckBoxCenter->setChecked(center);
    CheckBoxStretch->setChecked(stretch);
}

// Reads the boxes whatever way the dialog was closed, so call it only after ShowAt() returned
// true.
void TPictureDialog::GetPictureOptions(bool& center, bool& stretch) const
{
    center = CheckBoxCenter->isChecked();
    stretch = CheckBoxStretch->isChecked();
}
