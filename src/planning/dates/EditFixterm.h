#pragma once

#include "planning/dates/FixTermEditModel.h"

#include <QDate>
#include <QDialog>

class MonthGrid;
class QLabel;
class QPushButton;
struct MonthGridCellStyle;

// "Feste Ausführungstermine festlegen": the fixed execution days of one object service on one
// tour, twelve months from the current one. A click marks or unmarks a day; "Speichern" writes the
// month strings into TglFterm.DB, closing without it writes nothing.
class TF_EditFixterm : public QDialog
{
    Q_OBJECT
public:
    TF_EditFixterm(int tourNr, int objektNr, int taetigNr, int tourWeekday, const QDate& today,
        QWidget* parent = nullptr);

    MonthGrid* Grid;
    QLabel* lbDatum;
    QLabel* lbWochentag;
    QLabel* lbFeiertag;
    QPushButton* btnSpeichern;
    QPushButton* btnAbbrechen;

    // Fills the grid from the stored row of the keys (an empty grid when there is none).
    void FormActivate();
    void GridClick(int col, int row);
    // The info labels: the cell's date, weekday name and holiday name.
    void GridHover(int col, int row);
    void SpeichernClick();
    bool saved() const { return saved_; }

private:
    void showDate(const QDate& date);
    void drawCell(int col, int row, MonthGridCellStyle& style) const;

    int tourNr_;
    int objektNr_;
    int taetigNr_;
    FixTermEditModel days_;
    bool saved_ = false;
    QDate shownDate_;
};

// Shows the editor modally; true when the user saved.
bool EditFixTermine(int tourNr, int objektNr, int taetigNr, int tourWeekday);
