#pragma once

#include "planning/monplan/MonTourLock.h"
#include "planning/monplan/MonTourModel.h"
#include "planning/monplan/MonTourMoves.h"

#include <QDate>
#include <QDialog>

#include <memory>

class MonthGrid;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedLayout;
class QToolButton;
struct MonthGridCellStyle;

// "Touren-Monatsübersicht": the day lists of one month as three linked day grids (tours, objects
// of the selected tour, activities of the selected object). An entry is taken up with the right
// button and put down on a day of the tour grid with the next click, or dragged there.
class TF_EditMonTour : public QDialog
{
    Q_OBJECT
public:
    explicit TF_EditMonTour(QWidget* parent = nullptr);
    ~TF_EditMonTour() override;

    // Takes the month (locked against other workstations) and builds the plan; false, after its
    // error box, when the month is held elsewhere or has no tour day.
    bool OpenMonth(int year, int month);

    MonthGrid* GridTour;
    MonthGrid* GridObjekt;
    MonthGrid* GridTaetig;
    QLabel* lbDatum;
    QLabel* lbWochentag;
    QToolButton* tbZurueck;
    QToolButton* tbVor;
    QLineEdit* edMonat;
    QPushButton* btnLieferschein;
    QPushButton* btnDruck;
    QPushButton* btnVorschau;
    QLabel* pnKeineObjekte;
    QLabel* pnKeineTaetig;
    QPushButton* btnDruckObjTaetig;
    QPushButton* btnVorschauObjTaetig;
    QPushButton* btnDruckObjListe;
    QPushButton* btnVorschauObjListe;
    QPushButton* btnSchliessen;
    QMenu* PopupMenu;

    const MonTourMonth& month() const { return *month_; }
    // The selected rows' numbers (0 when none) and the current date.
    int selectedTour() const;
    int selectedObjekt() const;
    int selectedTaetig() const;
    QDate currentDate() const { return current_; }

private:
    void Rebuild();
    void FillGrids();
    void FillGrid(MonthGrid* grid, const QVector<MonTourRow>& rows, int kind);
    void StyleCell(int kind, int col, int row, MonthGridCellStyle& style) const;
    void CellClicked(int kind, int col, int row);
    void CellDoubleClicked(int kind, int col, int row);
    void CellHovered(int col, int row);
    void CellDropped(MonthGrid* target, MonthGrid* source, int srcCol, int srcRow, int col, int row);
    bool CanStartDrag(int kind, int col, int row) const;
    int kindOf(const MonthGrid* grid) const;
    // The move of the cell taken from a grid; not active when nothing can be moved from there.
    MonTourDrag DragOf(MonthGrid* source, int srcCol, int srcRow) const;
    // The tour of the tour grid's row the move is put on; 0 for any other place.
    int TargetTourOf(MonthGrid* target, int row) const;
    bool CanDrop(MonthGrid* target, MonthGrid* source, int srcCol, int srcRow, int col, int row) const;
    void SwitchMonth(int step);
    void RunCommand(int command);
    void CompleteOpen(bool allTours);
    void PrintPlan(bool preview);
    void PrintAllTours(bool services, bool preview);
    void LieferscheinClick();
    void SaveSelection();
    const QVector<MonTourRow>& rowsOf(int kind) const;
    int& selectionOf(int kind);
    MonthGrid* gridOf(int kind) const;

    QStackedLayout* stackObjekt_ = nullptr;
    QStackedLayout* stackTaetig_ = nullptr;
    std::unique_ptr<MonTourMonth> month_;
    MonTourMonthLock lock_;
    QDate today_;
    QDate current_;
    int lastGrid_ = 0;
    int selTour_ = 0;
    int selObjekt_ = 0;
    int selTaetig_ = 0;
    int keyTour_ = 0;
    int keyObjekt_ = 0;
    int keyTaetig_ = 0;
    QString objektSort_;
};

// Opens the plan of the date's month modally below the main window; nothing when the month is held
// elsewhere or has no day lists (after the error box).
void ShowMonTourForm(const QDate& date);
