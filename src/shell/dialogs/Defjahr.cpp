/*
 * Edits a list of days of the year as marks on a chart of twelve months. Parsing and building are
 * free functions on TPatternDay, and the dialog maps month and day, both from 1, to row and
 * column, both from 0. While the dialog is open the marks in the chart are the only state, and a
 * double click counts them anew.
 */
#include "shell/dialogs/Defjahr.h"

#include "core/base/Common.h"
#include "core/base/PackedDate.h"
#include "shell/dialogs/DayChart.h"

#include <QTableWidget>

#include <algorithm>

namespace
{

// Checked when a double click would add a mark; loading a pattern does not count.
constexpr int kMaxDays = 12;

// The number of the text, 0 when it is none.
int numberOf(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

int markedCount(const QTableWidget* chart)
{
    int n = 0;
    for (int r = 0; r < chart->rowCount(); ++r)
        for (int c = 0; c < chart->columnCount(); ++c)
            n += IsDayMarked(chart, r, c) ? 1 : 0;
    return n;
}

} // namespace

QVector<TPatternDay> ParseLongIntervalPattern(const QString& pattern)
{
    QVector<TPatternDay> days;
    for (const QString& entry : pattern.split(QLatin1Char(';'))) {
        // Reads by fixed positions: "15.04" gives "15" and "04". A day without its leading zero
        // fails, since "1.04" gives "1.", which is no number and becomes 0. The empty piece after
        // the last ";" drops out the same way.
        const int day = numberOf(entry.left(2));
        const int month = numberOf(entry.mid(3, 2));
        if (day >= 1 && day <= 31 && month >= 1 && month <= 12)
            days.append({month, day});
    }
    return days;
}

QString BuildLongIntervalPattern(QVector<TPatternDay> days)
{
    // Taken by value, the list can be sorted without touching the caller's. The 15th of April and
    // the 20th of January come out as "20.01;15.04;".
    std::sort(days.begin(), days.end(), [](const TPatternDay& a, const TPatternDay& b) {
        return a.month != b.month ? a.month < b.month : a.day < b.day;
    });
    QString pattern;
    for (const TPatternDay& d : days)
        pattern += QStringLiteral("%1.%2;")
                       .arg(d.day, 2, 10, QLatin1Char('0'))
                       .arg(d.month, 2, 10, QLatin1Char('0'));
    return pattern;
}

TF_DefYear::TF_DefYear(QWidget* parent)
    : TDayChartDialog(parent, "F_DefYear", QStringLiteral("Definition Berichtsintervalle >= 1 Monat"), 12, 90)
{
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << MonthName(m);
    SetDayChartRowTitles(Grid, months);
}

void TF_DefYear::SetPattern(const QString& pattern)
{
    // Only the days listed are marked below, so old marks must go first. A day listed twice simply
    // marks its cell again.
    ClearDayChart(Grid);
    for (const TPatternDay& d : ParseLongIntervalPattern(pattern))
        SetDayMarked(Grid, d.month - 1, d.day - 1, true);
}

QString TF_DefYear::Pattern() const
{
    QVector<TPatternDay> days;
    for (int r = 0; r < Grid->rowCount(); ++r)
        for (int c = 0; c < Grid->columnCount(); ++c)
            if (IsDayMarked(Grid, r, c))
                days.append({r + 1, c + 1});
    return BuildLongIntervalPattern(days);
}

void TF_DefYear::GridDblClick(int row, int column)
{
    if (row < 0 || row >= Grid->rowCount() || column < 0 || column >= Grid->columnCount())
        return;
    // Month lengths of a year that is no leap year for February.
    const int length = std::min(DaysInMonth(2000, row + 1), row == 1 ? 28 : 31);
    // For February the length is min(29, 28) = 28, for April min(30, 31) = 30. A loaded pattern
    // can hold "30.02"; its mark can be removed here but not set again.
    if (column + 1 > length || IsDayMarked(Grid, row, column)) {
        SetDayMarked(Grid, row, column, false);
        return;
    }
    // Reached only when a mark would be added, so a full chart still lets marks be removed.
    if (markedCount(Grid) >= kMaxDays) {
        ShowErrorBox(QStringLiteral("Sie können maximal 12 Termine festlegen!"));
        return;
    }
    SetDayMarked(Grid, row, column, true);
}

bool EditIntervalPatternLong(QString& pattern)
{
    TF_DefYear dlg;
    return dlg.EditPattern(pattern);
}
