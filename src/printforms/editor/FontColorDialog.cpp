/*
 * Combines Qt's font picker, embedded as a child widget, with a colour chooser and its own row of
 * buttons. The caller presets font and colour, and reads both back after OK or from within the
 * apply callback.
 */
#include "printforms/editor/FontColorDialog.h"

#include "platform/ui/desktop/NewNamed.h"
#include "printforms/editor/ColorChooser.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFontColorDialog::TFontColorDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("Schriftart"));
    auto* layout = new QVBoxLayout(this);
    FontPicker = NewNamed<QFontDialog>("FontPicker", this);
    // The picker's own buttons would close only the picker, so the row below replaces them.
    FontPicker->setOptions(QFontDialog::NoButtons);
    // A QFontDialog is a window by default; as a plain widget it can sit in the layout.
    FontPicker->setWindowFlags(Qt::Widget);
    layout->addWidget(FontPicker);

    auto* row = new QHBoxLayout;
    Color = new ColorChooser(this);
    OKBtn = NewNamed<QPushButton>("OKBtn", QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    ApplyBtn = NewNamed<QPushButton>("ApplyBtn", QStringLiteral("Übernehmen"), this);
    CancelBtn = NewNamed<QPushButton>("CancelBtn", QStringLiteral("Abbrechen"), this);
    // Keeps Enter on OK, the default button.
    for (QPushButton* b : {ApplyBtn, CancelBtn})
        b->setAutoDefault(false);
    row->addWidget(Color->square());
    row->addWidget(Color->button());
    row->addStretch();
    row->addWidget(OKBtn);
    row->addWidget(ApplyBtn);
    row->addWidget(CancelBtn);
    layout->addLayout(row);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Apply leaves the dialog open; without a callback the click does nothing.
    connect(ApplyBtn, &QPushButton::clicked, this, [this] {
        if (onApply)
            onApply();
    });
}

void TFontColorDialog::setChoice(const QFont& font, TColor color)
{
    FontPicker->setCurrentFont(font);
    Color->setColor(color);
}

QFont TFontColorDialog::chosenFont() const
{
    return FontPicker->currentFont();
}

TColor TFontColorDialog::chosenColor() const
{
    return Color->color();
}
