/*
 * Edits the four sides, the line width and the colour of a frame. SetFrame() loads the controls,
 * ShowAt() runs the dialog and GetFrame() reads them back; the dialog itself changes no element,
 * so the caller applies the values after OK.
 */
#include "printforms/editor/Framedialog.h"

#include "platform/ui/desktop/NewNamed.h"
#include "printforms/editor/ColorChooser.h"
#include "printforms/editor/LayoutDialogs.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFramedialog::TFramedialog(QWidget* parent)
    : QDialog(parent)
{
    PrepareLayoutDialog(
        this, QStringLiteral("Framedialog"), QStringLiteral("Rahmeneinstellungen"), QSize(217, 126));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Takes the member pointer by reference, so the call both creates the box and stores it in the
    // member.
    const auto box = [this](QCheckBox*& b, const char* name, const QString& text) {
        b = new QCheckBox(text, this);
        b->setObjectName(QLatin1String(name));
    };
    box(CheckBoxTop, "CheckBoxTop", QStringLiteral("Rahmen oben"));
    box(CheckBoxBottom, "CheckBoxBottom", QStringLiteral("Rahmen unten"));
    box(CheckBoxRight, "CheckBoxRight", QStringLiteral("Rahmen rechts"));
    box(CheckBoxLeft, "CheckBoxLeft", QStringLiteral("Rahmen links"));
    grid->addWidget(CheckBoxTop, 0, 0);
    grid->addWidget(CheckBoxBottom, 1, 0);
    grid->addWidget(CheckBoxRight, 2, 0);
    grid->addWidget(CheckBoxLeft, 3, 0);

    auto* widthLabel = new QLabel(QStringLiteral("Strichstärke"), this);
    UpDown1 = NewNamed<QSpinBox>("UpDown1", this);
    // This range also limits values set by code: a width of 20 passed to SetFrame() comes back
    // from GetFrame() as 16.
    UpDown1->setRange(0, 16);
    widthLabel->setBuddy(UpDown1);
    Color = new ColorChooser(this);
    grid->addWidget(widthLabel, 0, 1);
    grid->addWidget(UpDown1, 0, 2);
    grid->addWidget(Color->square(), 2, 1);
    grid->addWidget(Color->button(), 2, 2);
    layout->addLayout(grid);
    AddOkCancelRow(this, layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Focus given to the dialog itself goes on to OK.
    setFocusProxy(OKBtn);
}

bool TFramedialog::ShowAt(int left, int top)
{
    return ExecLayoutDialogAt(this, left, top, OKBtn);
}

// The sides are not in one run: left and top come before colour and width, bottom and right after.
// Swapped flags would still compile, so check the order at each call.
void TFramedialog::SetFrame(
    bool drawLeft, bool drawTop, qint32 color, int lineWidth, bool drawBottom, bool drawRight)
{
    CheckBoxLeft->setChecked(drawLeft);
    CheckBoxTop->setChecked(drawTop);
    CheckBoxBottom->setChecked(drawBottom);
    CheckBoxRight->setChecked(drawRight);
    UpDown1->setValue(lineWidth); // the control keeps it within 0 to 16
    Color->setColor(color);
}

// Uses the same parameter order as SetFrame() and overwrites all six arguments, whether or not the
// dialog was accepted; the caller has to look at the result of ShowAt() first.
void TFramedialog::GetFrame(
    bool& drawLeft, bool& drawTop, qint32& color, int& lineWidth, bool& drawBottom, bool& drawRight) const
{
    drawLeft = CheckBoxLeft->isChecked();
    drawTop = CheckBoxTop->isChecked();
    drawBottom = CheckBoxBottom->isChecked();
    drawRight = CheckBoxRight->isChecked();
    lineWidth = UpDown1->value();
    color = Color->color();
}
