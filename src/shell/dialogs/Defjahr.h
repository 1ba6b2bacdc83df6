#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

class QPushButton;
class QTableWidget;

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
class TF_DefYear : public QDialog
{
    Q_OBJECT
public:
    explicit TF_DefYear(QWidget* parent = nullptr);

    QTableWidget* Grid;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void SetPattern(const QString& pattern);
    // The marked days as a pattern.
    QString Pattern() const;
    // Row 0 is January, column 0 the first day. A day the month does not have (February counts
    // 28) is only cleared; a marked day is cleared; an empty one is marked while fewer than
    // twelve are.
    void GridDblClick(int row, int column);
};

// True on OK with the pattern rewritten from the marks; false with the pattern unchanged.
bool EditIntervalPatternLong(QString& pattern);
