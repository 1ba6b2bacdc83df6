/*
 * Runs the program's one calendar window and the two functions that put its date into a database
 * field or a variable. SetDate and moveTo store the date first and then select its day in the
 * month grid; OnCalChange takes over days the user picks there and refreshes the holiday and the
 * labels. The window is reused, so a caller sets position and date before each ShowModal and reads
 * GetDate only after an accepted run. Until CreateKalenderForm has run, the pick functions just
 * return false.
 */
#include "shell/dialogs/Kalender.h"

#include "core/base/Common.h"
#include "core/base/Holidays.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/window/BlockedInput.h"
#include "platform/ui/window/WindowFrame.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/main/Tulomain.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TF_Kalender* F_Kalender = nullptr;

// ---- TUpDown ----

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    upButton = NewNamed<QToolButton>("Up", this);
    upButton->setArrowType(Qt::UpArrow);
    downButton = NewNamed<QToolButton>("Down", this);
    downButton->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {upButton, downButton}) {
        // The arrows never take the focus, so the keyboard stays with the days while they are
        // clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(17, 11);
        // A button held down keeps sending clicks, each of them one step.
        b->setAutoRepeat(true);
        layout->addWidget(b);
    }
    connect(upButton, &QToolButton::clicked, this, [this] { step(true); });
    connect(downButton, &QToolButton::clicked, this, [this] { step(false); });
}

void TUpDown::setPosition(int position)
{
    position_ = std::clamp(position, Min, Max);
}

void TUpDown::step(bool up)
{
    // At 9999 a step up would give 10000: the position stays and no signal goes out, so the
    // calendar does not move either. The position is stored before the signal, so receivers read
    // the new one.
    const int next = position_ + (up ? 1 : -1);
    if (next < Min || next > Max)
        return;
    position_ = next;
    emit clicked(up);
}

// ---- date steps ----

QDate StepMonth(const QDate& date, int months)
{
    // addMonths keeps the day where it exists and otherwise takes the last day of the month.
    return date.addMonths(months);
}

// From 29 February 2024, four years on gives 28 February 2028; addYears alone would keep the 29th
// in a leap year.
QDate StepYear(const QDate& date, int years)
{
    QDate from = date;
    if (from.month() == 2 && from.day() == 29)
        from = QDate(from.year(), 2, 28);
    return from.addYears(years);
}

// ---- TF_Kalender ----

TF_Kalender::TF_Kalender(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    QVBoxLayout* layout = SetUpDialog(this, "F_Kalender", QStringLiteral("Kalender"));
    layout->setContentsMargins(6, 6, 6, 6);

    auto* top = new QHBoxLayout;
    lbMonth = NewNamed<QLabel>("lbMonth", this);
    lbMonth->setMinimumWidth(73);
    lbMonth->setAlignment(Qt::AlignCenter);
    UpDownMonth = NewNamed<TUpDown>("UpDownMonth", this);
    lbYear = NewNamed<QLabel>("lbYear", this);
    lbYear->setMinimumWidth(37);
    lbYear->setAlignment(Qt::AlignCenter);
    UpDownYear = NewNamed<TUpDown>("UpDownYear", this);
    BitBtn3 = NewNamed<QPushButton>("BitBtn3", QStringLiteral("&Heute"), this);
    BitBtn3->setFocusPolicy(Qt::ClickFocus);
    // Not auto-default, so that Enter still means OK after a click has given this button the
    // focus.
    BitBtn3->setAutoDefault(false);
    top->addWidget(lbMonth);
    top->addWidget(UpDownMonth);
    top->addWidget(lbYear);
    top->addWidget(UpDownYear);
    top->addStretch();
    top->addWidget(BitBtn3);
    layout->addLayout(top);

    Panel1 = NewNamed<QFrame>("Panel1", this);
    Panel1->setMinimumSize(288, 124);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1, 1);

    auto* bottom = new QHBoxLayout;
    BitBtn1 = NewNamed<QPushButton>("BitBtn1", QStringLiteral("&OK"), this);
    BitBtn1->setFocusPolicy(Qt::ClickFocus);
    BitBtn1->setDefault(true);
    lbFeiertag = NewNamed<QLabel>("lbFeiertag", this);
    lbFeiertag->setAlignment(Qt::AlignCenter);
    BitBtn2 = NewNamed<QPushButton>("BitBtn2", QStringLiteral("&Abbrechen"), this);
    BitBtn2->setAutoDefault(false);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(lbFeiertag, 1);
    bottom->addWidget(BitBtn2);
    layout->addLayout(bottom);

    connect(UpDownMonth, &TUpDown::clicked, this, &TF_Kalender::UpDownMonthClick);
    connect(UpDownYear, &TUpDown::clicked, this, &TF_Kalender::UpDownYearClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TF_Kalender::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // FormCreate: the month grid fills the panel.
    Calendar = NewNamed<QCalendarWidget>("Calendar", Panel1);
    Calendar->setLocale(QLocale(QLocale::German, QLocale::Germany));
    Calendar->setFirstDayOfWeek(Qt::Monday);
    Calendar->setNavigationBarVisible(false);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    Calendar->setGridVisible(true);
    Calendar->setMinimumDate(QDate(100, 1, 1));
    Calendar->setMaximumDate(QDate(9999, 12, 31));
    panelLayout->addWidget(Calendar);
    connect(Calendar, &QCalendarWidget::selectionChanged, this, &TF_Kalender::OnCalChange);
    connect(Calendar, &QCalendarWidget::activated, this, &TF_Kalender::OnCalDblClick);

    // The window always has the size its layout asks for and can't be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Key preview: Alt+keys reach the window before the grid.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // findChildren leaves out the window itself. It finds only widgets that exist by now, the
    // calendar's inner ones included; one added later would miss the Alt keys.
    installEventFilter(this);

    // Has to come last, as it writes to the labels, the up-downs and the calendar made above.
    SetDate(DateValueFromDate(QDate::currentDate()));
}

TF_Kalender::~TF_Kalender()
{
    // Clears the global pointer also when the parent window deletes the calendar, so a later
    // FreeKalenderForm deletes nullptr, which does nothing.
    if (F_Kalender == this)
        F_Kalender = nullptr;
}

void TF_Kalender::SetDate(TDateTime date)
{
    // The value is kept with its time of day. The final OnCalChange compares days only, so for a
    // valid date the time survives.
    date_ = date;
    QDate day = DateFromDateValue(date);
    // The month grid needs a real day, so a value without one shows the epoch; OnCalChange then
    // makes date_ that day as well.
    if (!day.isValid())
        day = DateValueEpoch();
    settingDate_ = true;
    Calendar->setSelectedDate(day);
    settingDate_ = false;
    UpDownMonth->setPosition(5000);
    UpDownYear->setPosition(5000);
    // Called directly because the calendar sends no signal when the day was already selected, and
    // labels and holiday must be right even then.
    OnCalChange();
}

int TF_Kalender::ShowModal()
{
    // Made once over the main window, it is lent to the window it opens from for this run: the
    // window system hands the keyboard back to the window a dialog stands over, and the main
    // window's buttons would take the keys typed next.
    QWidget* const home = parentWidget();
    // Noted before setParent and exec() change the focus. Guarded pointers, as either widget may
    // be destroyed while the calendar is open.
    const QPointer<QWidget> from = QApplication::focusWidget();
    const QPointer<QWidget> over = QApplication::activeWindow();
    const bool lent = over && over != this && over != home;
    // The flags are passed along, since setParent without them would turn the dialog into a plain
    // child widget. It also hides the window; exec() shows it again.
    if (lent)
        setParent(over, windowFlags());
    // The days have the keyboard from the start: keys typed before the window manager makes the
    // calendar active move the day, as those typed after.
    Calendar->setFocus();
    int result = 0;
    {
        // Keys typed on once it has closed (Escape, then Alt+W at once) are the window's below,
        // after the caller has taken the date: the toolkit hands them in before exec() returns.
        const BlockedInput::Choice choice(this);
        result = exec();
    }
    // Given back at once: a child is deleted with its parent, so the shared calendar must not stay
    // with a window that may close.
    if (lent)
        setParent(home, windowFlags());
    if (over && over->isVisible() && !over->isActiveWindow())
        over->activateWindow();
    // Only if the control still exists, is visible, belongs to that window and hasn't got the
    // focus back already.
    if (from && from->isVisible() && from->window() == over && over->focusWidget() != from)
        from->setFocus(Qt::ActiveWindowFocusReason);
    return result;
}

// accept() and reject() both end here, so OK, cancel, Escape and a double click on a day are all
// covered. The closing call comes first because QDialog::done hides the window.
void TF_Kalender::done(int result)
{
    BlockedInput::Choice::closing(this);
    QDialog::done(result);
}

void TF_Kalender::SetPos(int left, int top)
{
    WindowFrame::placeFrame(*this, QPoint(std::max(0, left), std::max(0, top)));
}

void TF_Kalender::moveTo(const QDate& date)
{
    // A step that leads to no valid date is ignored and the selection stays.
    if (!date.isValid())
        return;
    date_ = DateValueFromDate(date);
    settingDate_ = true;
    Calendar->setSelectedDate(date);
    settingDate_ = false;
    OnCalChange();
}

void TF_Kalender::UpDownMonthClick(bool up)
{
    // Up means a later month. Stepping does not remember the day: 31 January 2023 goes to 28
    // February and from there to 28 March.
    moveTo(StepMonth(Calendar->selectedDate(), up ? 1 : -1));
    UpdateLabels();
}

void TF_Kalender::UpDownYearClick(bool up)
{
    moveTo(StepYear(Calendar->selectedDate(), up ? 1 : -1));
    UpdateLabels();
}

void TF_Kalender::BitBtn3Click()
{
    // Brings the current time along with the day; it stays in date_ until another day is selected.
    SetDate(DateValueFromDateTime(QDateTime::currentDateTime()));
    UpdateLabels();
}

void TF_Kalender::OnCalChange()
{
    const QDate day = Calendar->selectedDate();
    // A day picked in the grid is a whole date; only SetDate brings a time of day.
    if (!settingDate_ && day != DateFromDateValue(date_))
        date_ = DateValueFromDate(day);
    // Set on ordinary days too, with an empty text, or the name of the last holiday would stay.
    lbFeiertag->setText(IsHoliday(day.year(), day.month(), day.day())
            ? HolidayName(day.year(), day.month(), day.day())
            : QString());
    UpdateLabels();
}

void TF_Kalender::OnCalDblClick()
{
    accept();
}

void TF_Kalender::UpdateLabels()
{
    const QDate day = Calendar->selectedDate();
    lbYear->setText(IntToStrWidth(day.year(), 4));
    lbMonth->setText(MonthName(day.month()));
}

// Runs whenever the window becomes active, so the arrow keys move the day again after a switch to
// another window.
void TF_Kalender::FormActivate()
{
    UpdateLabels();
    Calendar->setFocus();
}

bool TF_Kalender::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Only Alt is asked for, so Alt together with Shift works as well. False hands the key on to
    // the widget it was meant for.
    if (!(modifiers & Qt::AltModifier))
        return false;
    // The directions differ: Page Up goes a year back, while the Up arrow goes a month forward,
    // like the up arrow button.
    switch (key) {
    case Qt::Key_PageUp:
        moveTo(StepYear(Calendar->selectedDate(), -1));
        break;
    case Qt::Key_PageDown:
        moveTo(StepYear(Calendar->selectedDate(), 1));
        break;
    case Qt::Key_Up:
        moveTo(StepMonth(Calendar->selectedDate(), 1));
        break;
    case Qt::Key_Down:
        moveTo(StepMonth(Calendar->selectedDate(), -1));
        break;
    // Other Alt keys pass through, so Alt+H still reaches the "&Heute" button.
    default:
        return false;
    }
    UpdateLabels();
    return true;
}

void TF_Kalender::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

bool TF_Kalender::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // True stops the key here, so the day grid does not also move its selection for it.
        if (FormKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the program's calendar ----

void CreateKalenderForm()
{
    // A second call keeps the existing window. The main window becomes its parent and thereby its
    // owner.
    if (!F_Kalender)
        F_Kalender = new TF_Kalender(F_TuloMain);
}

void FreeKalenderForm()
{
    delete F_Kalender;
}

bool PickDateForDbEdit(DbEdit* edit)
{
    if (!F_Kalender || !edit)
        return false;
    Field* field = edit->field();
    if (!field)
        return false;
    const QPoint corner = edit->mapToGlobal(QPoint(0, 0));
    // SetPos takes negative values as 0: an edit at 100, 300 asks for -20, 322 and gets 0, 322.
    F_Kalender->SetPos(corner.x() - 120, corner.y() + 22);
    F_Kalender->SetDate(FieldAsDateDef(field, NoDate));
    if (F_Kalender->ShowModal() != QDialog::Accepted)
        return false;
    const TDateTime chosen = F_Kalender->GetDate();
    field->dataSet()->edit();
    // Only a date-time field can take the time of day that "&Heute" brings; for other types the
    // value is cut to the day.
    if (field->dataType() == ftDateTime)
        field->setAsDateTime(DateTimeFromDateValue(chosen));
    else
        field->setAsDate(DateFromDateValue(chosen));
    return true;
}

bool PickDate(TDateTime& date, int dx, int dy)
{
    if (!F_Kalender)
        return false;
    // Stays 0, 0 when no window of the program is active; the offsets then count from the screen's
    // origin.
    QPoint origin;
    if (const QWidget* active = QApplication::activeWindow())
        origin = active->frameGeometry().topLeft();
    F_Kalender->SetPos(origin.x() + dx, origin.y() + dy);
    // The caller's date is only shown here; it is overwritten after OK alone.
    F_Kalender->SetDate(date);
    if (F_Kalender->ShowModal() != QDialog::Accepted)
        return false;
    date = F_Kalender->GetDate();
    return true;
}
