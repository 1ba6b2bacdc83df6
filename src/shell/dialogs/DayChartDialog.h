#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTableWidget;

// A dialog that edits an interval pattern as marks on a day chart (double click toggles a day),
// with "OK" on the left and "Abbrechen" on the right.
class TDayChartDialog : public QDialog
{
    Q_OBJECT
public:
    QTableWidget* Grid;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    virtual void SetPattern(const QString& pattern) = 0;
    // The marked days as a pattern.
    virtual QString Pattern() const = 0;
    // Row 0 is the chart's first row, column 0 the first day.
    virtual void GridDblClick(int row, int column) = 0;

    // True on OK with the pattern rewritten from the marks; false with the pattern unchanged.
    bool EditPattern(QString& pattern);

protected:
    // The chart has rows rows of 24-pixel cells; a titleColumnWidth of 0 shows no row titles.
    TDayChartDialog(QWidget* parent, const char* name, const QString& title, int rows, int titleColumnWidth);
};
