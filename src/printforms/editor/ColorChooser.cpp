/*
 * Keeps one colour and shows it in a square beside a button. Both setColor() and the colour dialog
 * end in the same setter, so the stored colour and the square stay in step.
 */
#include "printforms/editor/ColorChooser.h"

#include <QColorDialog>
#include <QLabel>
#include <QPushButton>

ColorChooser::ColorChooser(QWidget* dialog)
    : QObject(dialog)
    , dialog_(dialog)
    , square_(new QLabel(dialog))
    , button_(new QPushButton(QStringLiteral("Farbe"), dialog))
{
    square_->setObjectName(QStringLiteral("LabelColor"));
    square_->setFixedSize(24, 24);
    square_->setFrameShape(QFrame::Box);
    // Without this the label would not paint the palette's window colour that setColor() changes.
    square_->setAutoFillBackground(true);
    button_->setObjectName(QStringLiteral("ButtonColor"));
    button_->setAutoDefault(false);
    connect(button_, &QPushButton::clicked, this, &ColorChooser::choose);
    setColor(clBlack);
}

void ColorChooser::setColor(TColor color)
{
    color_ = color;
    QPalette p = square_->palette();
    p.setColor(QPalette::Window, ColorToQColor(color_));
    square_->setPalette(p);
}

void ColorChooser::choose()
{
    const QColor chosen = QColorDialog::getColor(ColorToQColor(color_), dialog_);
    // A cancelled colour dialog returns an invalid colour, and the old one is kept.
    if (chosen.isValid())
        setColor(QColorToColor(chosen));
}
