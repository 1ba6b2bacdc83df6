#pragma once

#include "shell/dialogs/DayChartDialog.h"

#include <QString>
#include <QVector>

// A day of the year in a long interval pattern.
struct TPatternDay {
    int month = 0; // 1 to 12
    int day = 0; // 1 to 31
    bool operator==(const TPatternDay&) const = default;
};

// The entries of a long pattern ("15.01;15.04;" …): each "dd.mm" with a day 1 to 31 and a
// month 1 to 12, in the order written; anything else is skipped.
QVector<TPatternDay> ParseLongIntervalPattern(const QString& pattern);
// The pattern of the days, ordered by month, then day, each entry followed by ";".
QString BuildLongIntervalPattern(QVector<TPatternDay> days);

// "Definition Berichtsintervalle >= 1 Monat": up to twelve days of the year marked on a chart of
// the months (rows) by the days 01 to 31 (columns).
class TF_DefYear : public TDayChartDialog
{
    Q_OBJECT
public:
    explicit TF_DefYear(QWidget* parent = nullptr);

    void SetPattern(const QString& pattern) override;
    QString Pattern() const override;
    // Row 0 is January. A day the month does not have (February counts 28) is only cleared; a
    // marked day is cleared; an empty one is marked while fewer than twelve are.
    void GridDblClick(int row, int column) override;
};

// True on OK with the pattern rewritten from the marks; false with the pattern unchanged.
bool EditIntervalPatternLong(QString& pattern);
