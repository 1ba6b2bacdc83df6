#pragma once

#include "core/base/DateValue.h"

#include <QDialog>
#include <QWidget>

class DbEdit;
class QCalendarWidget;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// A pair of arrow buttons with a position that never wraps (the old up-down control). A click
// moves the position by one and reports the direction; at a limit nothing happens.
class TUpDown : public QWidget
{
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    int position() const { return position_; }
    void setPosition(int position);
    static constexpr int Min = 0;
    static constexpr int Max = 9999;

    QToolButton* upButton;
    QToolButton* downButton;

signals:
    void clicked(bool up);

private:
    void step(bool up);
    int position_ = 5000;
};

// The shared calendar: one month grid starting on Monday, month and year stepped with up-downs
// or Alt+arrow keys, the holiday of the selected day named below the grid.
class TF_Kalender : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Kalender(QWidget* parent = nullptr);
    ~TF_Kalender() override;

    // Shows and selects the date; the up-downs go back to the middle of their range.
    void SetDate(TDateTime date);
    // The selected date value; it keeps a time of day only after "&Heute".
    TDateTime GetDate() const { return date_; }
    // Places the window; negative values are taken as 0.
    void SetPos(int left, int top);
    // 1 when a date was chosen. The calendar stands over the window it was opened from, which has
    // the keyboard back afterwards, in the control that had it.
    int ShowModal();
    // The keyboard goes back to the window below before the calendar leaves the screen.
    void done(int result) override;

    QLabel* lbMonth;
    TUpDown* UpDownMonth;
    QLabel* lbYear;
    TUpDown* UpDownYear;
    QPushButton* BitBtn3;
    QFrame* Panel1;
    QCalendarWidget* Calendar;
    QLabel* lbFeiertag;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void UpDownMonthClick(bool up);
    void UpDownYearClick(bool up);
    void BitBtn3Click();
    void OnCalChange();
    void OnCalDblClick();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void UpdateLabels();
    // Selects a whole date (any time of day is dropped).
    void moveTo(const QDate& date);

    TDateTime date_ = NoDate;
    bool settingDate_ = false;
};

// The calendar window of the program, created once at start-up; nullptr before.
extern TF_Kalender* F_Kalender;
void CreateKalenderForm();
void FreeKalenderForm();

// Opens the calendar 120 pixels left of and 22 below the edit with its field's date; on OK the
// record goes into edit state and the field takes the chosen date. False on cancel or without
// a calendar window (the record is then left alone).
bool PickDateForDbEdit(DbEdit* edit);
// Opens the calendar at the active window's position plus the offsets; on OK the date takes the
// choice. False on cancel or without a calendar window, the date unchanged.
bool PickDate(TDateTime& date, int dx, int dy);

// The month steps of the calendar: the day is kept where the target month has it, otherwise the
// month's last day; a year step first turns 29 February into 28 February.
QDate StepMonth(const QDate& date, int months);
QDate StepYear(const QDate& date, int years);
