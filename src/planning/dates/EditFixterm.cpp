/*
 * Shows twelve months as a grid of days and lets the user mark the fixed execution days of one
 * service. The dialog holds no marks itself: clicks, cell texts and colours all go through the
 * model days_, and the load and save functions beside that model do the database work.
 * FormActivate must run before the dialog is shown, since the constructor only builds the widgets.
 * Marks reach the table only through SpeichernClick, and saved_ carries that outcome back to the
 * caller of EditFixTermine.
 */
#include "planning/dates/EditFixterm.h"

#include "core/base/CommonWindow.h"
#include "core/base/Holidays.h"
#include "core/base/PackedDate.h"
#include "core/startup/Rights.h"
#include "planning/tours/Touren.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/MonthGrid.h"
#include "platform/ui/source/DbAction.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

TF_EditFixterm::TF_EditFixterm(
    int tourNr, int objektNr, int taetigNr, int tourWeekday, const QDate& today, QWidget* parent)
    : QDialog(parent)
    , tourNr_(tourNr)
    , objektNr_(objektNr)
    , taetigNr_(taetigNr)
    , days_(today, tourWeekday)
{
    setObjectName(QStringLiteral("TF_EditFixterm"));
    setWindowTitle(QStringLiteral("Feste Ausführungstermine festlegen für   Tour: %1").arg(tourNr)
        + QStringLiteral("  Objekt: %1  Tätigkeit: %2  (%3)")
              .arg(objektNr)
              .arg(taetigNr)
              .arg(WeekdayName(tourWeekday)));

    auto* outer = new QVBoxLayout(this);
    Grid = NewNamed<MonthGrid>("GridFixterm", this);
    Grid->setGridSize(FixTermEditModel::Columns, FixTermEditModel::Rows);
    Grid->setColumnWidth0(80);
    Grid->setDefaultColumnWidth(24);
    // Colours and fonts are worked out from the model on request, so no cell style has to be kept
    // in step with the marks.
    Grid->cellStyle = [this](int col, int row, MonthGridCellStyle& style) { drawCell(col, row, style); };
    connect(Grid, &MonthGrid::cellClicked, this, &TF_EditFixterm::GridClick);
    connect(Grid, &MonthGrid::cellHovered, this, &TF_EditFixterm::GridHover);
    outer->addWidget(Grid, 1);

    auto* bottom = new QHBoxLayout();
    lbDatum = NewNamed<QLabel>("lbDatum", this);
    lbWochentag = NewNamed<QLabel>("lbWochentag", this);
    lbFeiertag = NewNamed<QLabel>("lbFeiertag", this);
    for (QLabel* label : {lbDatum, lbWochentag, lbFeiertag}) {
        label->setMinimumWidth(110);
        bottom->addWidget(label);
    }
    bottom->addStretch(1);
    btnSpeichern = NewNamed<QPushButton>("btnSpeichern", QStringLiteral("Speichern"), this);
    btnAbbrechen = NewNamed<QPushButton>("btnAbbrechen", QStringLiteral("Abbrechen"), this);
    // Fixed dates are tour data: only who may change tours may store them.
    btnSpeichern->setEnabled(CanChange(TF_Tour::RightFunction));
    bottom->addWidget(btnSpeichern);
    bottom->addWidget(btnAbbrechen);
    outer->addLayout(bottom);
    connect(btnSpeichern, &QPushButton::clicked, this, &TF_EditFixterm::SpeichernClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    // Width for the name column of 80, 31 day columns of 24 and a margin of 40, which is 864;
    // height for 13 rows counted at 20 plus 90 for the rest, which is 350.
    resize(80 + 31 * 24 + 40, 13 * 20 + 90);
    PlaceBelowMainForm(this, 80, 64);
}

void TF_EditFixterm::FormActivate()
{
    std::array<QString, 12> stored;
    RunDbAction(
        [this, &stored] { LoadFixTermStrings(tourNr_, objektNr_, taetigNr_, stored, days_.startMonth()); });
    // The strings arrive ordered by calendar month, and load() sorts them into rows that begin
    // with the start month.
    days_.load(stored);
    for (int row = 0; row < FixTermEditModel::Rows; ++row)
        for (int col = 0; col < FixTermEditModel::Columns; ++col)
            Grid->setCellText(col, row, days_.cellText(col, row));
    // Until the mouse reaches a day cell, the labels show 1 January of the start year.
    showDate(QDate(days_.startMonth().year(), 1, 1));
    Grid->setFocus();
}

void TF_EditFixterm::GridClick(int col, int row)
{
    // The model ignores clicks on headings and on days the month does not have, so the text set
    // afterwards is then the same as before.
    days_.toggle(col, row);
    Grid->setCellText(col, row, days_.cellText(col, row));
}

void TF_EditFixterm::GridHover(int col, int row)
{
    // Over a heading or a missing day the labels keep the last date, and moving within one cell
    // does not look up the holiday again.
    const QDate date = days_.cellDate(col, row);
    if (date.isValid() && date != shownDate_)
        showDate(date);
}

void TF_EditFixterm::SpeichernClick()
{
    // The slot is public and can be called without the button, so the right is checked here as
    // well.
    if (!CanChange(TF_Tour::RightFunction))
        return;
    // If storing fails, the dialog stays open with its marks and saved_ stays false.
    if (!RunDbAction([this] {
            SaveFixTermStrings(tourNr_, objektNr_, taetigNr_, days_.monthStrings(), days_.startMonth());
        }))
        return;
    saved_ = true;
    accept();
}

void TF_EditFixterm::showDate(const QDate& date)
{
    shownDate_ = date;
    lbDatum->setText(date.toString(QStringLiteral("dd.MM.yyyy")));
    lbWochentag->setText(WeekdayName(date.dayOfWeek()));
    lbFeiertag->setText(IsHoliday(date.year(), date.month(), date.day())
            ? HolidayName(date.year(), date.month(), date.day())
            : QString());
}

void TF_EditFixterm::drawCell(int col, int row, MonthGridCellStyle& style) const
{
    style.pointSize = 8;
    // Row 0 holds the day numbers and column 0 the month names; both are only set in bold.
    if (col == 0 || row == 0) {
        style.bold = true;
        return;
    }
    const QDate date = days_.cellDate(col, row);
    if (!date.isValid()) {
        style.background = QApplication::palette().color(QPalette::Button);
        return;
    }
    // The tour's weekday takes precedence over the weekend colour. For a tour on Monday (1), an
    // unmarked Monday is blue, a Saturday (6) red and a Wednesday (3) dark green. A marked day is
    // yellow with blue text on a Monday and red text on any other day, which makes marks off the
    // tour day stand out.
    const bool onTourDay = date.dayOfWeek() == days_.tourWeekday();
    if (days_.isMarked(col, row)) {
        style.bold = true;
        style.pointSize = 14;
        style.background = QColor(Qt::yellow);
        style.foreground = onTourDay ? QColor(Qt::blue) : QColor(Qt::red);
        return;
    }
    if (onTourDay)
        style.foreground = QColor(Qt::blue);
    else
        style.foreground = date.dayOfWeek() >= 6 ? QColor(Qt::red) : QColor(Qt::darkGreen);
}

bool EditFixTermine(int tourNr, int objektNr, int taetigNr, int tourWeekday)
{
    TF_EditFixterm form(tourNr, objektNr, taetigNr, tourWeekday, QDate::currentDate(), FindMainForm());
    form.FormActivate();
    form.exec();
    return form.saved();
}
