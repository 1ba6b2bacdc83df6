#pragma once

#include "platform/report/ReportColor.h"

#include <QDialog>

#include <functional>

class ColorChooser;
class QFontDialog;
class QPushButton;

// The font dialog of the layout editor: font and its colour, with an apply button.
class TFontColorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TFontColorDialog(QWidget* parent = nullptr);

    QFontDialog* FontPicker;
    ColorChooser* Color;
    QPushButton* OKBtn;
    QPushButton* ApplyBtn;
    QPushButton* CancelBtn;

    void setChoice(const QFont& font, TColor color);
    QFont chosenFont() const;
    TColor chosenColor() const;
    // Called by "Übernehmen" with the choice so far.
    std::function<void()> onApply;
};
