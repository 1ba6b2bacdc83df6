#pragma once

#include "planning/dates/TermPrevModel.h"

#include <QChar>
#include <QDate>
#include <QDialog>
#include <QPointer>

class MonthGrid;
struct MonthGridCellStyle;

// "Termin-Vorschau": a year of days from the current month, on which the planner marks the days an
// object service is planned ("P") and the days it stands in a day list ("T").
class TF_TermPrev : public QDialog
{
    Q_OBJECT
public:
    explicit TF_TermPrev(const QDate& today, QWidget* parent = nullptr);

    MonthGrid* Grid;

    const TermPrevModel& days() const { return days_; }
    QDate today() const { return today_; }
    void MarkDay(QChar letter, const QDate& date);

private:
    void drawCell(int col, int row, MonthGridCellStyle& style) const;

    QDate today_;
    TermPrevModel days_;
};

// The preview between CreateTermPrevForm and the end of ShowTermPrevForm; null otherwise.
extern QPointer<TF_TermPrev> F_TermPrev;

// Creates the window (a previous one not shown is freed) with its range and headers; true.
bool CreateTermPrevForm();
// Puts the letter on the date's cell when the preview exists and the date lies in its range.
void MarkTermPrevDay(QChar letter, const QDate& date);
// Enters the planner's marks for the object service into the open preview, with the hourglass meanwhile. A
// failure is reported and frees the preview, so nothing half-filled is shown.
void FillTermPrev(int tourNr, int objektNr, int taetigNr, bool allTours);
// Shows the preview modally and frees it.
void ShowTermPrevForm();
