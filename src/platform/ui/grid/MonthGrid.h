#pragma once

#include <QColor>
#include <QString>
#include <QTableView>

#include <functional>
#include <vector>

class MonthGridModel;

// How one cell is drawn; the grid fills the defaults and its owner's cellStyle changes them.
struct MonthGridCellStyle {
    QColor background = Qt::white;
    QColor foreground = Qt::black;
    bool bold = false;
    int pointSize = 8;
    Qt::Alignment alignment = Qt::AlignCenter;
    // Header look: a white line along the top and a grey one along the right.
    bool raised = false;
    // A double frame inside the cell (today's day); invalid: none.
    QColor frame;
};

// A grid of days: row 0 and column 0 are fixed header cells (day numbers, month or row names),
// the other cells hold short texts that the owner colours through cellStyle. Cells are addressed
// (column, row). Serves the calendars of fixed dates, the date preview, the multiple appointments
// and the monthly tour plan, whose grids also drag cells onto each other.
class MonthGrid : public QTableView
{
    Q_OBJECT
public:
    explicit MonthGrid(QWidget* parent = nullptr);
    ~MonthGrid() override;

    // Empties every cell; the grid keeps its current cell when the size stays.
    void setGridSize(int columns, int rows);
    int columnCount() const;
    int rowCount() const;
    void setCellText(int column, int row, const QString& text);
    QString cellText(int column, int row) const;
    // Empties every cell, the headers too.
    void clearCells();

    void setColumnWidth0(int pixels);
    // Column 0 holds names: at least `least` pixels wide, it grows to its widest text as far as the
    // grid has room beside its other columns, whenever a name is set or the grid resized. A name
    // cut all the same ends with "…".
    void setNameColumnWidth(int least);
    void setDefaultColumnWidth(int pixels);
    void setDefaultRowHeight(int pixels);

    // The current cell; header cells cannot be current.
    void setCurrentCell(int column, int row);
    int currentColumn() const;
    int currentRow() const;

    // Called for every cell that is painted; header cells come with the button-face colour and
    // the raised edge already set.
    std::function<void(int column, int row, MonthGridCellStyle& style)> cellStyle;
    // A cell's look as painted: the defaults (header cells raised on the button face) as
    // cellStyle changes them.
    MonthGridCellStyle styleOf(int column, int row) const;

    // Moving a day cell onto a cell of this or another grid of the same window. The right button
    // takes a cell up (canStartDrag may refuse it; the cell becomes current and is reported as
    // clicked) and the next click on a cell puts it down there; Esc or a click beside the cells
    // lets it go. The left button drags it. While the cell travels, canDrop tells whether it may
    // go where the mouse is: the cursor shows it, and a drag is not let go over a refused cell.
    void setCellDragEnabled(bool enabled);
    std::function<bool(int column, int row)> canStartDrag;
    std::function<bool(MonthGrid* source, int sourceColumn, int sourceRow, int column, int row)> canDrop;
    // A cell taken up with the right button of this grid's window is waiting to be put down.
    bool movePending() const;
    void cancelMove();
    // What a drop does; called by the drop event, and by tests that cannot run a drag loop.
    void dropCell(MonthGrid* source, int sourceColumn, int sourceRow, int column, int row);

signals:
    void cellClicked(int column, int row);
    void cellDoubleClicked(int column, int row);
    void cellHovered(int column, int row);
    void currentCellChanged(int column, int row);
    void cellDropped(MonthGrid* source, int sourceColumn, int sourceRow, int column, int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitNameColumn();
    bool dropAllowed(MonthGrid* source, int sourceColumn, int sourceRow, const QModelIndex& at) const;
    void showMoveCursor(const QPoint& pos);
    void takeUp(const QModelIndex& at, const QPoint& pos);

    MonthGridModel* model_;
    bool cellDrag_ = false;
    bool swallowRelease_ = false;
    QPoint pressPos_;
    QModelIndex pressIndex_;
    QModelIndex hovered_;
    int namesLeast_ = 0; // 0: column 0 keeps the width it is given
    int namesWidest_ = 0; // the widest text of column 0, with its margins
};
