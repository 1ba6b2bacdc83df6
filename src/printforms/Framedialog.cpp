/*
 * Lets the user choose the sides, line width and colour of a frame. A caller fills the dialog with
 * SetFrame, opens it with ShowAt and reads the choice back with GetFrame. The sides and the width
 * live in their controls, but the colour lives in color_ and LabelColor only displays it, so code
 * that changes color_ must call showColor afterwards.
 */
#include "printforms/Framedialog.h"

#include "platform/report/ReportColor.h"
#include "printforms/LayoutDialogs.h"
#include "shell/OkCancelRow.h"

#include <QCheckBox>
#include <QColorDialog>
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
    // Takes the member pointer by reference, so one call creates the box, owned by the dialog, and
    // sets the member.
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
    UpDown1 = new QSpinBox(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setRange(0, 16);
    widthLabel->setBuddy(UpDown1);
    LabelColor = new QLabel(this);
    LabelColor->setObjectName(QStringLiteral("LabelColor"));
    LabelColor->setFixedSize(24, 24);
    LabelColor->setFrameShape(QFrame::Box);
    // Without this the label does not paint its Window colour and showColor has no visible effect.
    LabelColor->setAutoFillBackground(true);
    ButtonColor = new QPushButton(QStringLiteral("Farbe"), this);
    ButtonColor->setObjectName(QStringLiteral("ButtonColor"));
    // Keeps the button from becoming the dialog's default while it has the focus, so Enter there
    // does not open the colour choice.
    ButtonColor->setAutoDefault(false);
    grid->addWidget(widthLabel, 0, 1);
    grid->addWidget(UpDown1, 0, 2);
    grid->addWidget(LabelColor, 2, 1);
    grid->addWidget(ButtonColor, 2, 2);
    layout->addLayout(grid);
    AddOkCancelRow(this, layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonColor, &QPushButton::clicked, this, &TFramedialog::ButtonColorClick);
    setFocusProxy(OKBtn);
    showColor();
}

bool TFramedialog::ShowAt(int left, int top)
{
    return ExecLayoutDialogAt(this, left, top, OKBtn);
}

// Left and top come before the colour, bottom and right after the width; swapped flags still
// compile.
void TFramedialog::SetFrame(
    bool drawLeft, bool drawTop, qint32 color, int lineWidth, bool drawBottom, bool drawRight)
{
    CheckBoxLeft->setChecked(drawLeft);
    CheckBoxTop->setChecked(drawTop);
    CheckBoxBottom->setChecked(drawBottom);
    CheckBoxRight->setChecked(drawRight);
    UpDown1->setValue(lineWidth); // the control keeps it within 0 to 16
    color_ = color;
    showColor();
}

// A width of 20 given to SetFrame comes back as 16.
void TFramedialog::GetFrame(
    bool& drawLeft, bool& drawTop, qint32& color, int& lineWidth, bool& drawBottom, bool& drawRight) const
{
    drawLeft = CheckBoxLeft->isChecked();
    drawTop = CheckBoxTop->isChecked();
    drawBottom = CheckBoxBottom->isChecked();
    drawRight = CheckBoxRight->isChecked();
    lineWidth = UpDown1->value();
    color = color_;
}

void TFramedialog::ButtonColorClick()
{
    // Cancelling yields an invalid colour, which leaves color_ and the swatch as they were.
    const QColor chosen = QColorDialog::getColor(ColorToQColor(color_), this);
    if (!chosen.isValid())
        return;
    color_ = QColorToColor(chosen);
    showColor();
}

void TFramedialog::showColor()
{
    QPalette p = LabelColor->palette();
    p.setColor(QPalette::Window, ColorToQColor(color_));
    LabelColor->setPalette(p);
}
