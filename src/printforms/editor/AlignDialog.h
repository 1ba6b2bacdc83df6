/*
 * Declares a modal dialog that takes an alignment number, shows it as radio buttons and hands the
 * chosen number back after OK.
 */
#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

// "Ausrichtung": left (0), right (1) or centred (2) text.
class TAlignDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TAlignDialog(QWidget* parent = nullptr);

    QGroupBox* RadioGroup1;
    QButtonGroup* RadioButtons;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    bool ShowAt(int left, int top);
    void SetAlignment(int alignment);
    void GetAlignment(int& alignment) const;
};
