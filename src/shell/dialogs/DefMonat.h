#pragma once

#include "shell/dialogs/DayChartDialog.h"

#include <QString>
#include <QVector>

// A short interval pattern: 31 characters, "*" for a marked day of the month, "0" otherwise.
// Reading, every character other than "0" marks its day.
QString BuildShortIntervalPattern(const QVector<bool>& marked);

// "Definition Berichtsintervalle < 1 Monat": any days of the month marked in one row of the
// days 01 to 31.
class TF_DefMon : public TDayChartDialog
{
    Q_OBJECT
public:
    explicit TF_DefMon(QWidget* parent = nullptr);

    void SetPattern(const QString& pattern) override;
    QString Pattern() const override;
    // Toggles the day's mark.
    void GridDblClick(int row, int column) override;
};

// True on OK with the pattern rewritten from the marks; false with the pattern unchanged.
bool EditIntervalPatternShort(QString& pattern);
