#pragma once

#include <QDialog>

class ColorChooser;
class QCheckBox;
class QPushButton;
class QSpinBox;

// "Rahmeneinstellungen": the frame of a band or element.
class TFramedialog : public QDialog
{
    Q_OBJECT
public:
    explicit TFramedialog(QWidget* parent = nullptr);

    QCheckBox* CheckBoxTop;
    QCheckBox* CheckBoxBottom;
    QCheckBox* CheckBoxRight;
    QCheckBox* CheckBoxLeft;
    QSpinBox* UpDown1; // line width 0 to 16
    ColorChooser* Color; // the square LabelColor and the button "Farbe"
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    bool ShowAt(int left, int top);
    void SetFrame(bool drawLeft, bool drawTop, qint32 color, int lineWidth, bool drawBottom, bool drawRight);
    void GetFrame(bool& drawLeft, bool& drawTop, qint32& color, int& lineWidth, bool& drawBottom,
        bool& drawRight) const;
};
