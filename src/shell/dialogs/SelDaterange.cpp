/*
 * Lets the user mark a period on a chart of twelve months and returns it through SelectDateRange.
 * VonDatum and BisDatum hold the period, FirstYear and FirstMonth tie the grid rows to the
 * calendar. SetRange fills all four and has to run before the dialog is shown. Each double click
 * on a real day changes one end of the period, after which ShowMarks and ShowSelection redraw
 * everything from these fields.
 */
#include "shell/dialogs/SelDaterange.h"

#include "core/base/CommonWindow.h"
#include "core/base/PackedDate.h"
#include "platform/ui/desktop/NewNamed.h"
#include "shell/dialogs/DayChart.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/main/Tulomain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace
{

constexpr int kMonths = 12;
constexpr int kDays = 31;

} // namespace

TF_SelDateRange::TF_SelDateRange(QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, "F_SelDateRange", QStringLiteral("Datumsbereich wählen"));
    Grid = CreateDayChart(this, kMonths, 20, 20, 90);
    // The window takes the size its contents ask for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Grid);

    auto* bottom = new QHBoxLayout;
    btnOK = NewNamed<QPushButton>("btnOK", QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    lbGewaehlt = NewNamed<QLabel>("lbGewaehlt", QStringLiteral("Gewählt:"), this);
    edStart = NewNamed<QLineEdit>("edStart", this);
    edEnd = NewNamed<QLineEdit>("edEnd", this);
    edDays = NewNamed<QLineEdit>("edDays", this);
    for (QLineEdit* e : {edStart, edEnd, edDays}) {
        e->setReadOnly(true);
        e->setFixedWidth(81);
    }
    btnCancel = NewNamed<QPushButton>("btnCancel", QStringLiteral("Abbrechen"), this);
    btnCancel->setAutoDefault(false);
    bottom->addWidget(btnOK);
    bottom->addSpacing(24);
    bottom->addWidget(lbGewaehlt);
    bottom->addWidget(edStart);
    bottom->addWidget(edEnd);
    bottom->addWidget(edDays);
    bottom->addStretch();
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &TF_SelDateRange::GridDblClick);

    // FormCreate: below the main window.
    PlaceBelowMainForm(this, 100, 140);
}

// The first month is set before ShowMarks, because CellDate computes its dates from it. With a
// from date in March 2024 the chart starts at February 2024, and its last row is January 2025.
void TF_SelDateRange::SetRange(TDateTime from, TDateTime to)
{
    VonDatum = from;
    BisDatum = to;
    TDateTime first = from;
    DecDateMonth(first);
    FirstYear = YearOfDate(first);
    FirstMonth = MonthOfDate(first);
    QStringList months;
    for (int r = 0; r < kMonths; ++r)
        months << MonthName((FirstMonth - 1 + r) % 12 + 1);
    SetDayChartRowTitles(Grid, months);
    ShowMarks();
    ShowSelection();
}

// Counts months from January of FirstYear, so that the division gives the years to add and the
// remainder the month. With FirstMonth 2, row 11 gives index 12: one year on, month 1. The day
// check keeps impossible dates such as 30 February away from QDate.
std::optional<TDateTime> TF_SelDateRange::CellDate(int row, int column) const
{
    if (row < 0 || row >= kMonths || column < 0 || column >= kDays)
        return std::nullopt;
    const int monthIndex = FirstMonth - 1 + row;
    const int year = FirstYear + monthIndex / 12;
    const int month = monthIndex % 12 + 1;
    const int day = column + 1;
    if (day > DaysInMonth(year, month))
        return std::nullopt;
    return DateValueFromDate(QDate(year, month, day));
}

void TF_SelDateRange::ShowMarks()
{
    for (int r = 0; r < kMonths; ++r) {
        for (int c = 0; c < kDays; ++c) {
            const std::optional<TDateTime> date = CellDate(r, c);
            SetDayMarked(Grid, r, c, date && DateInRange(*date, VonDatum, BisDatum), date.has_value());
        }
    }
}

void TF_SelDateRange::ShowSelection()
{
    edStart->setText(DateToText(VonDatum));
    edEnd->setText(DateToText(BisDatum));
    // Both ends count, so the 1st to the 31st is 31 days and keeps the normal background; 32 days
    // turn the field red.
    const double length = BisDatum - VonDatum + 1;
    edDays->setText(QStringLiteral("%1 Tage").arg(QString::number(length, 'f', 0), 3));
    QPalette pal = edDays->palette();
    pal.setColor(QPalette::Base, length > 31 ? QColor(Qt::red) : palette().color(QPalette::Base));
    edDays->setPalette(pal);
}

// A day past the middle of the period moves the end, any other day the start. With the 10th to the
// 20th marked, the 16th becomes the new end and the 15th the new start, while the 25th lengthens
// the period. A click on either end shrinks the period to that one day.
void TF_SelDateRange::GridDblClick(int row, int column)
{
    const std::optional<TDateTime> date = CellDate(row, column);
    if (!date) {
        SetDayMarked(Grid, row, column, false, false);
        return;
    }
    const TDateTime d = *date;
    if (d == VonDatum)
        BisDatum = VonDatum;
    else if (d == BisDatum)
        VonDatum = BisDatum;
    else if (d > (VonDatum + BisDatum) / 2)
        BisDatum = d;
    else
        VonDatum = d;
    ShowMarks();
    ShowSelection();
}

// The dialog works on its own copies, so the caller's dates change only after OK.
bool SelectDateRange(TDateTime& from, TDateTime& to)
{
    auto dlg = std::make_unique<TF_SelDateRange>(F_TuloMain);
    dlg->SetRange(from, to);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    from = dlg->VonDatum;
    to = dlg->BisDatum;
    return true;
}
