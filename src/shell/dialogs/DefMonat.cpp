/*
 * Edits a pattern of days of one month as a single row of marks. SetPattern and Pattern translate
 * between the characters and the cells, where the character at index d belongs to column d, and
 * the base class runs the dialog around them.
 */
#include "shell/dialogs/DefMonat.h"

#include "shell/dialogs/DayChart.h"

#include <QTableWidget>

QString BuildShortIntervalPattern(const QVector<bool>& marked)
{
    QString pattern;
    // The result has full length whatever the size of marked: missing entries count as unmarked
    // and surplus ones are ignored. With only day 3 marked it begins "00*0".
    for (int d = 0; d < kDayChartDays; ++d)
        pattern += d < marked.size() && marked.at(d) ? QLatin1Char('*') : QLatin1Char('0');
    return pattern;
}

TF_DefMon::TF_DefMon(QWidget* parent)
    : TDayChartDialog(parent, "F_DefMon", QStringLiteral("Definition Berichtsintervalle < 1 Monat"), 1, 0)
{
}

void TF_DefMon::SetPattern(const QString& pattern)
{
    // Sets or clears each day, so no earlier mark survives, and days beyond the end of a short
    // pattern are unmarked.
    for (int d = 0; d < kDayChartDays; ++d)
        SetDayMarked(Grid, 0, d, d < pattern.size() && pattern.at(d) != QLatin1Char('0'));
}

QString TF_DefMon::Pattern() const
{
    QVector<bool> marked;
    for (int d = 0; d < kDayChartDays; ++d)
        marked.append(IsDayMarked(Grid, 0, d));
    return BuildShortIntervalPattern(marked);
}

void TF_DefMon::GridDblClick(int row, int column)
{
    if (row != 0 || column < 0 || column >= kDayChartDays)
        return;
    SetDayMarked(Grid, 0, column, !IsDayMarked(Grid, 0, column));
}

bool EditIntervalPatternShort(QString& pattern)
{
    TF_DefMon dlg;
    return dlg.EditPattern(pattern);
}
