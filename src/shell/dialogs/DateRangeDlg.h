#pragma once

#include "core/base/DateValue.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// "Datumsbereich eingeben": a period typed as two dates.
class TF_DateRangeDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TF_DateRangeDlg(QWidget* parent = nullptr);

    QLabel* Label2;
    QLabel* Label1;
    QLineEdit* EditVonDatum;
    QLabel* lbRgBisdatum;
    QLineEdit* EditBisDatum;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    TDateTime VonDatum = NoDate;
    TDateTime BisDatum = NoDate;

    // Shows both member dates in their edits.
    void ShowDates();
    // A valid from date after the to date moves the to date along.
    void EditVonDatumChange();
    // The calendar with the member date; the edit shows the member date again in any case.
    void EditVonDatumDblClick();
    void EditBisDatumDblClick();

public slots:
    // OK closes only with two valid dates, the end not before the start.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FormCloseQuery();
    void pickDate(TDateTime& member, QLineEdit* edit);
};

// True on OK (the dialog only closes with from not after to) with both dates replaced; false on
// cancel with both unchanged.
bool EnterDateRange(TDateTime& from, TDateTime& to, int left, int top, const QString& label);
