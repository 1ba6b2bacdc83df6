#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QFrame;
class QPushButton;
class QTableWidget;

// "Auswahl": one line of a text list picked in a table that sorts by a click on a column title.
// The header row holds the titles; table row r shows list line r + 1.
class TGridselDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TGridselDlg(QWidget* parent = nullptr);

    QFrame* PanelTop;
    QTableWidget* Grid;
    QFrame* PanelBottom;
    QPushButton* BitBtn1;
    QPushButton* CancelBtn;

    QString Result;
    int ValueColumn = 0;
    int CharWidth = 0;
    int FormLeft = -1;
    int FormTop = -1;
    int SortColumn = 0;
    bool SortAscending = true;

    // A click on a column title: ascending unless it is the sorted column in ascending order.
    void GridMouseDown(int column);
    void OKBtnClick();
    void GridDblClick();
    // The title of the sorted column stands out in aqua.
    void GridDrawCell();

protected:
    void changeEvent(QEvent* event) override;

private:
    void FormActivate();
};

// Columns of a picker list: the ";" of its title line (a missing final ";" counts).
int GridListColumnCount(const QStringList& list);

// Shows the picker; line 0 of the list holds the column titles, each further line one row, the
// parts ended by ";". left/top < 0 keep the designed place, otherwise the window is kept on the
// screen. The window is as wide as its first widthColumns columns (at most maxWidth) and its grid
// as high as the rows (at most maxGridHeight). startRow counts list lines (1 = first row).
// The value column's text of the chosen row, "" when cancelled or no row was chosen. With
// sortRows the rows start ordered by their first column.
QString SelectFromGrid(const QStringList& list, const QString& caption, int left, int top, int maxWidth,
    int maxGridHeight, int widthColumns, int valueColumn, int startRow, bool sortRows = false);

// The same with the core's argument order; the window is as wide as all its columns.
QString PickFromGrid(const QStringList& list, const QString& title, int left, int startRow, int resultColumn,
    int width, int height, int top);
