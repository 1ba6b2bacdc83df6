#pragma once

#include "core/base/DateValue.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Datumsbereich wählen": a period marked on a chart of twelve months by 31 days. The header
// row holds the day numbers, the header column the month names; grid row r is the r-th month
// from the first one.
class TF_SelDateRange : public QDialog
{
    Q_OBJECT
public:
    explicit TF_SelDateRange(QWidget* parent = nullptr);

    QTableWidget* Grid;
    QPushButton* btnOK;
    QLabel* lbGewaehlt;
    QLineEdit* edStart;
    QLineEdit* edEnd;
    QLineEdit* edDays;
    QPushButton* btnCancel;

    TDateTime VonDatum = NoDate;
    TDateTime BisDatum = NoDate;
    int FirstYear = 0;
    int FirstMonth = 0;

    // Starts the chart at the month before the from date's and marks the period.
    void SetRange(TDateTime from, TDateTime to);
    // The date of a cell, or nothing when that month has no such day.
    std::optional<TDateTime> CellDate(int row, int column) const;
    // Moves the nearer end of the period to the cell's day.
    void GridDblClick(int row, int column);

private:
    void ShowMarks();
    void ShowSelection();
};

// True on OK with the period replaced by the marked one; false otherwise, both unchanged.
bool SelectDateRange(TDateTime& from, TDateTime& to);
