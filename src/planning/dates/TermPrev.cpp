/*
 * Shows a year of days in a modal grid and colours them by the marks a planner reports.
 * CreateTermPrevForm, FillTermPrev and ShowTermPrevForm are meant to run in that order and share
 * the window through F_TermPrev; the last two do nothing when it is null. A mark travels from
 * PlanTermPrev through MarkTermPrevDay to MarkDay, which stores it in the model and copies the
 * cell's text to the grid. The colours come from the model alone.
 */
#include "planning/dates/TermPrev.h"

#include "core/base/CommonWindow.h"
#include "planning/dates/TermPrevPlanner.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/MonthGrid.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/WindowFrame.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColor>
#include <QGuiApplication>

QPointer<TF_TermPrev> F_TermPrev;

TF_TermPrev::TF_TermPrev(const QDate& today, QWidget* parent)
    : QDialog(parent)
    , today_(today)
    , days_(today)
{
    setObjectName(QStringLiteral("TF_TermPrev"));
    setWindowTitle(QStringLiteral("Termin-Vorschau"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Grid = NewNamed<MonthGrid>("GridTermPrev", this);
    Grid->setGridSize(TermPrevModel::Columns, TermPrevModel::Rows);
    Grid->setColumnWidth0(63);
    Grid->setDefaultColumnWidth(23);
    Grid->cellStyle = [this](int col, int row, MonthGridCellStyle& style) { drawCell(col, row, style); };
    layout->addWidget(Grid);
    for (int col = 0; col < TermPrevModel::Columns; ++col)
        Grid->setCellText(col, 0, days_.cellText(col, 0));
    for (int row = 1; row < TermPrevModel::Rows; ++row)
        Grid->setCellText(0, row, days_.cellText(0, row));
    resize(63 + 31 * 23 + 4, 13 * 20 + 4);
}

// For a date outside the range rowOf gives 0, and neither model nor grid changes. A second letter
// on the same day replaces the first.
void TF_TermPrev::MarkDay(QChar letter, const QDate& date)
{
    days_.mark(letter, date);
    if (const int row = days_.rowOf(date))
        Grid->setCellText(date.day(), row, days_.cellText(date.day(), row));
}

void TF_TermPrev::drawCell(int col, int row, MonthGridCellStyle& style) const
{
    style.foreground = Qt::black;
    style.bold = true;
    style.pointSize = 10;
    if (col == 0 || row == 0)
        return;
    style.background = Qt::white;
    style.pointSize = 12;
    const QDate date = days_.cellDate(col, row);
    if (!date.isValid()) {
        style.background = QColor(160, 160, 160);
        return;
    }
    // The weekend colour is set first so that a "P" or "T" on a Saturday or Sunday can replace it.
    if (date.dayOfWeek() >= 6)
        style.background = QColor(0, 255, 0);
    const QString mark = days_.cellText(col, row);
    const bool listed = mark == QLatin1String("T");
    if (listed)
        style.background = QColor(32, 32, 255);
    else if (mark == QLatin1String("P"))
        style.background = QColor(Qt::yellow);
    if (date == today_)
        style.frame = listed ? QColor(Qt::yellow) : QColor(Qt::darkBlue);
}

bool CreateTermPrevForm()
{
    delete F_TermPrev.data();
    QWidget* main = FindMainForm();
    F_TermPrev = new TF_TermPrev(QDate::currentDate(), main);
    // Right-aligned with the main window, directly below it.
    PlaceByMainForm(F_TermPrev, main, [](const QRect& m, QWidget& form) {
        // QRect::right() is the last pixel inside, hence the + 1: a main window at x 0 with width
        // 1000 and a form 800 wide give x 200.
        return QPoint(m.right() + 1 - WindowFrame::frame(form).width(), m.bottom() + 1);
    });
    return true;
}

void MarkTermPrevDay(QChar letter, const QDate& date)
{
    if (F_TermPrev)
        F_TermPrev->MarkDay(letter, date);
}

void FillTermPrev(int tourNr, int objektNr, int taetigNr, bool allTours)
{
    if (!F_TermPrev)
        return;
    const QDate today = F_TermPrev->today();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool filled
        = RunDbAction([&] { PlanTermPrev(tourNr, objektNr, taetigNr, allTours, MarkTermPrevDay, today); });
    QGuiApplication::restoreOverrideCursor();
    // Deleting the window clears the QPointer, so a following ShowTermPrevForm returns at once.
    if (!filled)
        delete F_TermPrev.data();
}

void ShowTermPrevForm()
{
    if (!F_TermPrev)
        return;
    PlaceBelowMainForm(F_TermPrev, 100, 64);
    F_TermPrev->exec();
    delete F_TermPrev.data();
}
