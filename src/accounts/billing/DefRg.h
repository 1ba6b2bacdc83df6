#pragma once

#include "accounts/billing/DefRgPlan.h"

#include <QDialog>
#include <QPoint>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

// "Rechnungstermine festlegen": the periods of one billing calendar drawn on a day grid of the
// two reference years, with the period list beside it. Nothing is stored before OK.
class TF_DefRg : public QDialog
{
    Q_OBJECT
public:
    explicit TF_DefRg(QWidget* parent = nullptr);

    QTableWidget* GridDays = nullptr; // "GridDays": the day grid
    QTableWidget* GridList = nullptr; // "GridList": the period list
    QLabel* LabelHelp = nullptr;
    QPushButton* btnClearAll = nullptr; // "Alles löschen"
    QPushButton* btnDelete = nullptr; // "Definition löschen"
    QPushButton* btnRedraw = nullptr; // "Neuzeichnen"
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    RgIntervalPlan& plan() { return plan_; }
    // Redraws both grids from the working copy.
    void RedrawGrids();

    // The mouse actions on a day cell, as the grid's events call them.
    void DayMouseDown(
        int column, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void DayMouseMove(int column, int row, const QPoint& pos);
    void DayMouseUp();
    void ListRowClicked(int row);
    void btnClearAllClick();
    void btnDeleteClick();
    void btnOkClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void paintDayCell(int column, int row);
    void writeListRow(int index);
    void showSelectedRow();

    RgIntervalPlan plan_;
    QPoint downPos_;
    bool dragging_ = false;
};

// Edits the periods of calendar calendarNr (the data module's current calendar head); true when
// closed with OK and the rows were replaced.
bool EditRechnungstermine(int calendarNr, const QString& comment);
