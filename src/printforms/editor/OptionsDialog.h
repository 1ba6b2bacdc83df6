#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// "Optionen einstellen": printer and paper bin of the layout being edited (the loader state).
class TOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TOptionsDialog(QWidget* parent = nullptr);

    QComboBox* ComboBox1; // printers, then "Standard-Drucker"
    QComboBox* ComboBox2; // bin
    QLabel* LabelNextBin;
    QComboBox* ComboBox3; // bin of following pages, hidden
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // Fills the lists from the loader state, shows the dialog at (left, top) and stores the
    // choice on OK.
    bool Execute(int left, int top);

private:
    int printerCount_ = 0;
};
