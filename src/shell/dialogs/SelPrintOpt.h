#pragma once

#include "core/base/DateValue.h"

#include <QDialog>

#include <memory>

class FormPlacement;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Druckoptionen wählen": what to print for a range of day lists and with which forms. The three
// check boxes keep their last state in "VRPlan03.ini".
class TF_SelPrintOptions : public QDialog
{
    Q_OBJECT
public:
    explicit TF_SelPrintOptions(QWidget* parent = nullptr);
    ~TF_SelPrintOptions() override;

    QLabel* Label1;
    QCheckBox* CheckBox1;
    QLineEdit* EdFormTaglist;
    QPushButton* Button1;
    QCheckBox* CheckBox2;
    QLineEdit* EdFormWorklist;
    QPushButton* Button2;
    QCheckBox* CheckBox3;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    bool PrintTaglist = false;
    bool PrintWorklist = false;
    bool PrintExtra = false;
    int FormTaglist = 0;
    int FormWorklist = 0;

    // Takes the check boxes and the two forms into the run's state and shows the form titles.
    void Prepare(int formTaglist, int formWorklist);
    void Button1Click();
    void Button2Click();

protected:
    void done(int result) override;

private:
    std::unique_ptr<FormPlacement> FormStorage1;
};

// True on OK with all five var arguments replaced; false otherwise, all unchanged.
bool SelectTaglistPrintOptions(int& formTaglist, int& formWorklist, bool& printTaglist, TDateTime from,
    TDateTime to, bool& printWorklist, bool& printExtra);
