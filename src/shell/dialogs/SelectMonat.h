#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

// "Monat bestimmen": a month and a year for the accounting and payroll exports.
class TF_SelectMonat : public QDialog
{
    Q_OBJECT
public:
    explicit TF_SelectMonat(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* CbMonth;
    QComboBox* CbYear;
    QPushButton* BitBtn1;
    QPushButton* CancelBtn;

    int Month = 1;
    int Year = 0;
    int FirstYear = 0;
    int LastYear = 0;

    // Lists the years and preselects month and year (the third year when the year is not listed).
    void Prepare(int month, int year, int firstYear, int lastYear);
    // Takes the chosen month and year.
    void BitBtn1Click();
};

// True on OK with month (1 to 12) and year replaced; false otherwise, both unchanged.
bool SelectMonthYear(int& month, int& year, int firstYear, int lastYear, const QString& label);
