/*
 * Declares a modal dialog that carries two picture flags in and out, with OK reported by ShowAt()
 * and the flags fetched separately.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// "Bild formatieren": how an image fits its frame.
class TPictureDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TPictureDialog(QWidget* parent = nullptr);

    QCheckBox* CheckBoxStretch;
    QCheckBox* CheckBoxCenter;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    bool ShowAt(int left, int top);
    void SetPictureOptions(bool center, bool stretch);
    void GetPictureOptions(bool& center, bool& stretch) const;
};
