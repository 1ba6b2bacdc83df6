#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTableWidget;

// A short interval pattern: 31 characters, "*" for a marked day of the month, "0" otherwise.
// Reading, every character other than "0" marks its day.
QString BuildShortIntervalPattern(const QVector<bool>& marked);

// "Definition Berichtsintervalle < 1 Monat": any days of the month marked in one row of the
// days 01 to 31.
class TF_DefMon : public QDialog
{
    Q_OBJECT
public:
    explicit TF_DefMon(QWidget* parent = nullptr);

    QTableWidget* Grid;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void SetPattern(const QString& pattern);
    QString Pattern() const;
    // Column 0 is the first day; toggles its mark.
    void GridDblClick(int row, int column);
};

// True on OK with the pattern rewritten from the marks; false with the pattern unchanged.
bool EditIntervalPatternShort(QString& pattern);
