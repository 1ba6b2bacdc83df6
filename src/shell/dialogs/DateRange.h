#pragma once

#include "core/base/DateValue.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// "Grenzdatum eingeben": one cut-off date, optionally below the date up to which the work was
// already done.
class TF_DateRange : public QDialog
{
    Q_OBJECT
public:
    explicit TF_DateRange(QWidget* parent = nullptr);

    QLabel* lbDoneDatum;
    QLineEdit* Edit1;
    QLabel* lbRgBisdatum;
    QLineEdit* EditBisDatum;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    TDateTime BisDatum = NoDate;
    int FormLeft = 0;
    int FormTop = 0;

    // Opens the calendar with the cut-off date; the edit shows the date again in any case.
    void EditBisDatumDblClick();

public slots:
    // OK closes only with a valid date in EditBisDatum.
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FormCloseQuery();
    void FormActivate();
};

// True on OK with the date replaced by the entered one; false on cancel with the date unchanged.
// A done date of 0 hides the upper line.
bool AskGrenzdatum(TDateTime& date, int left, int top, TDateTime doneDate, const QString& bisLabel,
    const QString& doneLabel);
